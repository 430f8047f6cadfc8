#include "play/shots.h"

#include "model/picture_numbers.h"

#include <array>

namespace kajuta {

namespace {

constexpr std::uint64_t ShotStepMicros = 20000;

bool survivesBlast(TileCode tile) {
    switch (tile) {
    case Wall:
    case Teleport:
    case Exit:
    case Source:
    case AttractorRight:
    case AttractorLeft:
    case AttractorUp:
    case AttractorDown:
        return true;
    default:
        return false;
    }
}

// A shot's dot is not erased from the player's cell: that would cut into the figure.
void eraseDot(const PlayState& state, int x, int y) {
    if (x != state.playerX || y != state.playerY) {
        state.view->shotDot(x, y, false);
    }
}

bool withinBlast(const BlastCell& centre, int x, int y) {
    return x >= centre.x - 1 && x <= centre.x + 1 && y >= centre.y - 1 && y <= centre.y + 1;
}

// True when one of the pending blasts clears the player's cell (and so draws over the figure).
bool blastCoversPlayer(const PlayState& state) {
    if (!onBoard(state.playerX, state.playerY) ||
        survivesBlast(getCell(state.playerX, state.playerY, state.playGrid))) {
        return false;
    }
    for (const BlastCell& centre : state.pendingBlasts) {
        if (withinBlast(centre, state.playerX, state.playerY)) {
            return true;
        }
    }
    return false;
}

// The explosives next to the pending blasts, each once, in the order the blasts find them.
void findNextBlasts(PlayState& state) {
    state.nextBlasts.clear();
    std::array<bool, GridBytes> listed{};
    for (const BlastCell& centre : state.pendingBlasts) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = centre.x + dx;
                const int y = centre.y + dy;
                if ((dx == 0 && dy == 0) || !onBoard(x, y)) {
                    continue;
                }
                if (getCell(x, y, state.playGrid) != Explosive || listed[gridOffset(x, y)]) {
                    continue;
                }
                listed[gridOffset(x, y)] = true;
                state.nextBlasts.push_back(
                    {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
            }
        }
    }
}

void clearPendingBlocks(PlayState& state) {
    for (const BlastCell& centre : state.pendingBlasts) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                clearBlastCell(state, static_cast<std::int16_t>(centre.x + dx),
                               static_cast<std::int16_t>(centre.y + dy));
            }
        }
    }
}

void runBlasts(PlayState& state) {
    if (state.pendingBlasts.empty()) {
        return;
    }
    const bool redrawPlayer = blastCoversPlayer(state);
    findNextBlasts(state);
    clearPendingBlocks(state);
    state.pendingBlasts = state.nextBlasts;
    if (redrawPlayer) {
        state.view->cellPicture(state.playerX, state.playerY, Picture::Player, DrawMode::Xor);
    }
}

// One cell on through Empty cells; a shot stops at the edge and at any other tile, and one
// that reaches an Explosive sets it off at the next tick.
void moveShot(PlayState& state, ShotSlot& shot) {
    const int nx = shot.x + shot.dx;
    const int ny = shot.y + shot.dy;
    eraseDot(state, shot.x, shot.y);
    if (!onBoard(nx, ny)) {
        shot.active = false;
        return;
    }
    const TileCode tile = getCell(nx, ny, state.playGrid);
    if (tile == Explosive) {
        state.pendingBlasts.push_back(
            {static_cast<std::int16_t>(nx), static_cast<std::int16_t>(ny)});
    }
    if (tile != Empty) {
        shot.active = false;
        return;
    }
    state.view->shotDot(nx, ny, true);
    shot.x = static_cast<std::uint8_t>(nx);
    shot.y = static_cast<std::uint8_t>(ny);
    state.input->wait(ShotStepMicros);
}

} // namespace

void fireShot(PlayState& state, std::int16_t dx, std::int16_t dy) {
    for (ShotSlot& slot : state.shotSlots) {
        if (!slot.active) {
            slot = {true, state.playerX, state.playerY, dx, dy};
            return;
        }
    }
}

void shotTick(PlayState& state) {
    runBlasts(state);
    for (ShotSlot& slot : state.shotSlots) {
        if (slot.active) {
            moveShot(state, slot);
        }
    }
}

void clearBlastCell(PlayState& state, std::int16_t x, std::int16_t y) {
    if (!onBoard(x, y) || survivesBlast(getCell(x, y, state.playGrid))) {
        return;
    }
    setCell(x, y, Empty, state.playGrid);
    state.view->cellPicture(x, y, Picture::Blank, DrawMode::Copy);
}

} // namespace kajuta
