#include "play/attractors.h"

#include "model/cabin.h"
#include "model/picture_numbers.h"

namespace kajuta {

namespace {

constexpr std::uint64_t PullStepMicros = 100000;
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
        state.input->wait(PullStepMicros);
        takeFigureOff(state);
        state.playerX = static_cast<std::uint8_t>(state.playerX + line.stepX);
        state.playerY = static_cast<std::uint8_t>(state.playerY + line.stepY);
        state.view->cellPicture(state.playerX, state.playerY, Picture::Player, DrawMode::Copy);
    }
}

// How far along the line the first cell that is not Empty lies (0: the line reaches the edge
// of the board with only Empty cells), and whether that cell is the line's attractor.
struct LineEnd {
    int distance = 0;
    bool attractor = false;
};

LineEnd lineEnd(const PlayState& state, const ScanLine& line) {
    int x = state.playerX;
    int y = state.playerY;
    for (int distance = 1; distance <= LongestScan; ++distance) {
        x += line.stepX;
        y += line.stepY;
        if (!onBoard(x, y)) {
            return {};
        }
        const TileCode tile =
            state.playGrid.cells.bytes[static_cast<std::size_t>(gridOffset(x, y))];
        if (tile != Empty) {
            return {distance, tile == line.attractor};
        }
    }
    return {};
}

} // namespace

// The scan looks at distance 1 along every line in the order right, left, down, up, then at
// distance 2, and so on; a line closes at its first cell that is not Empty. So the attractor
// that pulls is the nearest one that ends a line, the first line in that order on a tie.
void scanAttractors(PlayState& state) {
    if (!state.attractorsOnBoard || !onBoard(state.playerX, state.playerY)) {
        return;
    }
    const ScanLine* pulling = nullptr;
    int pullDistance = 0;
    for (const ScanLine& line : ScanLines) {
        if (!(state.*line.open)) {
            continue;
        }
        const LineEnd end = lineEnd(state, line);
        if (end.distance == 0) {
            continue;
        }
        state.*line.open = false;
        if (end.attractor && (pulling == nullptr || end.distance < pullDistance)) {
            pulling = &line;
            pullDistance = end.distance;
        }
    }
    if (pulling != nullptr) {
        pull(state, *pulling, pullDistance);
    }
}

} // namespace kajuta
