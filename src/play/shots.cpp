#include "play/shots.h"

#include "files/pictures.h"
#include "model/globals.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <array>

namespace kajuta {

namespace {

constexpr unsigned ShotStepMs = 20;
constexpr int DotColour = 15;
constexpr int ErasedDotColour = 0;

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

// The 2 x 2 pixels at the centre of cell (x, y).
void drawDot(int x, int y) {
    drawRectangle(20 * x + 170, 20 * y + 10, 20 * x + 171, 20 * y + 11);
}

void eraseDot(const PlayState& state, int x, int y) {
    setColor(ErasedDotColour);
    if (x != state.playerX || y != state.playerY) {
        drawDot(x, y);
    }
    setColor(DotColour);
}

void showDot(int x, int y) {
    setColor(DotColour);
    drawDot(x, y);
}

bool withinBlast(const BlastCell& centre, int x, int y) {
    return x >= centre.x - 1 && x <= centre.x + 1 && y >= centre.y - 1 && y <= centre.y + 1;
}

// True when one of the pending blasts clears the player's cell (and so draws over the figure).
bool blastCoversPlayer(const PlayState& state) {
    if (!onBoard(state.playerX, state.playerY) ||
        survivesBlast(getCell(state.playerX, state.playerY, globals.PlayGrid))) {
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
                if (getCell(x, y, globals.PlayGrid) != Explosive || listed[gridOffset(x, y)]) {
                    continue;
                }
                listed[gridOffset(x, y)] = true;
                state.nextBlasts.push_back(
                    {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
            }
        }
    }
}

void clearPendingBlocks(const PlayState& state) {
    for (const BlastCell& centre : state.pendingBlasts) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                clearBlastCell(static_cast<std::int16_t>(centre.x + dx),
                               static_cast<std::int16_t>(centre.y + dy), globals.PlayGrid);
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
        drawCellPicture(state.playerX, state.playerY, Picture::Player, 1);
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
    const TileCode tile = getCell(nx, ny, globals.PlayGrid);
    if (tile == Explosive) {
        state.pendingBlasts.push_back(
            {static_cast<std::int16_t>(nx), static_cast<std::int16_t>(ny)});
    }
    if (tile != Empty) {
        shot.active = false;
        return;
    }
    showDot(nx, ny);
    shot.x = static_cast<std::uint8_t>(nx);
    shot.y = static_cast<std::uint8_t>(ny);
    delayMs(ShotStepMs);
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

void clearBlastCell(std::int16_t x, std::int16_t y, Cabin& grid) {
    if (!onBoard(x, y) || survivesBlast(getCell(x, y, grid))) {
        return;
    }
    setCell(x, y, Empty, grid);
    drawCellPicture(x, y, Picture::Blank, 0);
}

} // namespace kajuta
