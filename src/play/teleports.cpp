#include "play/teleports.h"

#include "files/pictures.h"
#include "model/cabin.h"
#include "model/globals.h"

namespace kajuta {

namespace {

bool entryAt(const TeleportEntry& entry, int x, int y) {
    return entry.x == x && entry.y == y;
}

void markTeleport(PlayState& state, const TeleportEntry& entry) {
    drawCellPicture(state.playerX, state.playerY, Picture::Blank, 0);
    drawCellPicture(state.playerX, state.playerY, Picture::PlayerOnTeleport, 1);
    state.onTeleportX = entry.x;
    state.onTeleportY = entry.y;
    state.onTeleportOrdinal = static_cast<std::int16_t>(entry.ordinal);
    state.onTeleport = true;
}

void unmarkTeleport(PlayState& state) {
    drawCellPicture(state.onTeleportX, state.onTeleportY, Picture::Blank, 0);
    drawCellPicture(state.onTeleportX, state.onTeleportY, Picture::Teleport, 1);
    state.onTeleport = false;
}

} // namespace

void buildTeleportTable() {
    globals.TeleportTable.clear();
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            if (getCell(x, y, globals.PlayGrid) != Teleport) {
                continue;
            }
            const auto ordinal = static_cast<std::uint16_t>(globals.TeleportTable.size() + 1);
            globals.TeleportTable.push_back(
                {ordinal, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)});
        }
    }
    globals.TeleportCount = static_cast<std::uint16_t>(globals.TeleportTable.size());
}

void checkTeleport(PlayState& state) {
    for (const TeleportEntry& entry : globals.TeleportTable) {
        if (entryAt(entry, state.playerX, state.playerY)) {
            if (!state.onTeleport) {
                markTeleport(state, entry);
            }
        } else if (state.onTeleport && entry.ordinal == state.onTeleportOrdinal) {
            unmarkTeleport(state);
        }
    }
}

void teleportJump(PlayState& state) {
    const std::vector<TeleportEntry>& table = globals.TeleportTable;
    for (const TeleportEntry& entry : table) {
        if (!entryAt(entry, state.playerX, state.playerY)) {
            continue;
        }
        const std::size_t target = entry.ordinal < table.size() ? entry.ordinal : 0;
        drawCellPicture(state.playerX, state.playerY, Picture::Teleport, 0);
        state.playerX = table[target].x;
        state.playerY = table[target].y;
        drawCellPicture(state.playerX, state.playerY, Picture::PlayerOnTeleport, 0);
        return;
    }
}

} // namespace kajuta
