#include "play/attractors.h"

#include "model/cabin.h"
#include "model/picture_numbers.h"
#include "platform/clock.h"

namespace kajuta {

namespace {

constexpr unsigned PullStepMs = 100;
constexpr int LongestScan = BoardColumns;

// One direction of the scan: the attractor that pulls along it, the step of one cell,
// and the flag that says the line of sight is still open.
struct ScanLine {
    TileCode attractor;
    int stepX;
    int stepY;
    bool PlayState::*open;
};

// Right, left, down, up: the order that decides between attractors at the same distance.
constexpr ScanLine ScanLines[] = {
    {AttractorRight, 1, 0, &PlayState::scanRight},
    {AttractorLeft, -1, 0, &PlayState::scanLeft},
    {AttractorDown, 0, 1, &PlayState::scanDown},
    {AttractorUp, 0, -1, &PlayState::scanUp},
};

void holdPlayer(PlayState& state) {
    state.mayMove = false;
    state.scanRight = false;
    state.scanLeft = false;
    state.scanDown = false;
    state.scanUp = false;
}

// Takes the figure off the player's cell. On a teleport the cell gets the teleport's own
// picture: the figure over it may be the player-on-teleport picture of a jump that no pass
// has marked yet, and erasing that by exclusive-or would leave a ruined picture for good.
void takeFigureOff(const PlayState& state) {
    if (getCell(state.playerX, state.playerY, state.playGrid) == Teleport) {
        state.view->cellPicture(state.playerX, state.playerY, Picture::Teleport, DrawMode::Copy);
        return;
    }
    state.view->cellPicture(state.playerX, state.playerY, Picture::Player, DrawMode::Xor);
}

// Moves the player cell by cell towards an attractor `distance` cells away.
void pull(PlayState& state, const ScanLine& line, int distance) {
    holdPlayer(state);
    for (int step = 1; step < distance; ++step) {
        delayMs(PullStepMs);
        takeFigureOff(state);
        state.playerX = static_cast<std::uint8_t>(state.playerX + line.stepX);
        state.playerY = static_cast<std::uint8_t>(state.playerY + line.stepY);
        state.view->cellPicture(state.playerX, state.playerY, Picture::Player, DrawMode::Copy);
    }
}

// Looks at the cell `distance` cells along the line; true when it pulled the player.
bool lookAlong(PlayState& state, const ScanLine& line, int distance) {
    if (!(state.*line.open)) {
        return false;
    }
    const int x = state.playerX + line.stepX * distance;
    const int y = state.playerY + line.stepY * distance;
    if (!onBoard(x, y)) {
        return false;
    }
    const TileCode tile = getCell(x, y, state.playGrid);
    if (tile == line.attractor) {
        pull(state, line, distance);
        return true;
    }
    if (tile != Empty) {
        state.*line.open = false;
    }
    return false;
}

} // namespace

void scanAttractors(PlayState& state) {
    if (!onBoard(state.playerX, state.playerY)) {
        return;
    }
    for (int distance = 1; distance <= LongestScan; ++distance) {
        for (const ScanLine& line : ScanLines) {
            if (lookAlong(state, line, distance)) {
                return;
            }
        }
    }
}

} // namespace kajuta
