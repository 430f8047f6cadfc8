/*
 * Numbers the Teleport cells of the play grid and keeps the player's place and picture in step
 * with them. buildTeleportTable has to run first, since the other two look the player's cell up in
 * the table, not in the grid. teleportJump moves the player but leaves the onTeleport fields
 * alone; later checkTeleport calls find the old ordinal there and correct them.
 */
#include "play/teleports.h"

#include "model/cabin.h"
#include "model/picture_numbers.h"

namespace kajuta {

namespace {

bool entryAt(const TeleportEntry& entry, int x, int y) {
    return entry.x == x && entry.y == y;
}

void markTeleport(PlayState& state, const TeleportEntry& entry) {
    // Copying Blank replaces the figure already in the cell, so the Xor below does not mix with
    // it.
    state.view->cellPicture(state.playerX, state.playerY, Picture::Blank, DrawMode::Copy);
    state.view->cellPicture(state.playerX, state.playerY, Picture::PlayerOnTeleport, DrawMode::Xor);
    state.onTeleportX = entry.x;
    state.onTeleportY = entry.y;
    state.onTeleportOrdinal = static_cast<std::int16_t>(entry.ordinal);
    state.onTeleport = true;
}

void unmarkTeleport(PlayState& state) {
    state.view->cellPicture(state.onTeleportX, state.onTeleportY, Picture::Blank, DrawMode::Copy);
    state.view->cellPicture(state.onTeleportX, state.onTeleportY, Picture::Teleport, DrawMode::Xor);
    state.onTeleport = false;
}

} // namespace

void buildTeleportTable(PlayState& state) {
    state.teleportTable.clear();
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            if (getCell(x, y, state.playGrid) != Teleport) {
                continue;
            }
            const auto ordinal = static_cast<std::uint16_t>(state.teleportTable.size() + 1);
            state.teleportTable.push_back(
                {ordinal, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)});
        }
    }
}

void checkTeleport(PlayState& state) {
    for (const TeleportEntry& entry : state.teleportTable) {
        if (entryAt(entry, state.playerX, state.playerY)) {
            if (!state.onTeleport) {
                // After a jump from the last teleport to the first, this entry comes up while the
                // old mark still stands, so marking waits for the next call.
                markTeleport(state, entry);
            }
        } else if (state.onTeleport && entry.ordinal == state.onTeleportOrdinal) {
            unmarkTeleport(state);
        }
    }
}

void teleportJump(PlayState& state) {
    const std::vector<TeleportEntry>& table = state.teleportTable;
    for (const TeleportEntry& entry : table) {
        if (!entryAt(entry, state.playerX, state.playerY)) {
            continue;
        }
        // Ordinals count from 1 and indices from 0, so an ordinal is already the index of the next
        // entry: of three, ordinal 2 leads to index 2, and ordinal 3 wraps to 0.
        const std::size_t target = entry.ordinal < table.size() ? entry.ordinal : 0;
        state.view->cellPicture(state.playerX, state.playerY, Picture::Teleport, DrawMode::Copy);
        state.playerX = table[target].x;
        state.playerY = table[target].y;
        state.view->cellPicture(state.playerX, state.playerY, Picture::PlayerOnTeleport,
                                DrawMode::Copy);
        // Going on with the loop would match the new cell as well and jump again.
        return;
    }
}

} // namespace kajuta
