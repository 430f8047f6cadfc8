/*
 * Carries out a one-cell step of the player. An arrow key picks the direction, the target cell
 * decides whether the step goes ahead, and collecting a vial or pushing a piece changes the play
 * grid and the view at that moment. The figure moves last, once the grid is settled.
 */
#include "play/moves.h"

#include "model/picture_numbers.h"

namespace kajuta {

namespace {

// The range tests here and in pushable rest on the order of the tile codes, so a code added
// between their ends changes the rule.
bool refusesSteps(TileCode tile) {
    return tile == Wall || (tile >= AttractorRight && tile <= BrittleWall);
}

void collectVial(PlayState& state, int x, int y) {
    setCell(x, y, Empty, state.playGrid);
    state.view->cellPicture(x, y, Picture::Blank, DrawMode::Copy);
    ++state.vialsCollected;
    state.view->statusChanged(state);
}

struct Arrow {
    std::uint8_t scan;
    int stepX;
    int stepY;
};

constexpr Arrow Arrows[] = {
    {ScanCode::Up, 0, -1},
    {ScanCode::Down, 0, 1},
    {ScanCode::Left, -1, 0},
    {ScanCode::Right, 1, 0},
};

} // namespace

bool pushable(TileCode tile) {
    return tile >= PipeH && tile <= BlockB;
}

bool tryMove(std::int16_t targetX, std::int16_t targetY, std::int16_t beyondX, std::int16_t beyondY,
             PlayState& state) {
    Cabin& grid = state.playGrid;
    const TileCode target = getCell(targetX, targetY, grid);
    const bool beyondOnBoard = onBoard(beyondX, beyondY);
    TileCode beyond = beyondOnBoard ? getCell(beyondX, beyondY, grid) : TileCode{Wall};
    if (refusesSteps(target)) {
        return false;
    }
    // A vial is taken whatever lies beyond it.
    if (target == Vial) {
        collectVial(state, targetX, targetY);
        return true;
    }
    if (beyond == Start) {
        beyond = Empty;
    }
    if (!pushable(target)) {
        return true;
    }
    if (!beyondOnBoard || beyond != Empty) {
        return false;
    }
    state.view->cellPicture(targetX, targetY, Picture::Blank, DrawMode::Copy);
    state.view->cellPicture(beyondX, beyondY, target, DrawMode::Copy);
    setCell(targetX, targetY, Empty, grid);
    setCell(beyondX, beyondY, target, grid);
    return true;
}

void stepPlayer(PlayState& state, std::uint8_t arrowScanCode) {
    for (const Arrow& arrow : Arrows) {
        if (arrow.scan != arrowScanCode) {
            continue;
        }
        const int targetX = state.playerX + arrow.stepX;
        const int targetY = state.playerY + arrow.stepY;
        if (!onBoard(targetX, targetY)) {
            return;
        }
        const bool allowed =
            tryMove(static_cast<std::int16_t>(targetX), static_cast<std::int16_t>(targetY),
                    static_cast<std::int16_t>(targetX + arrow.stepX),
                    static_cast<std::int16_t>(targetY + arrow.stepY), state);
        // A held player still collects and pushes: tryMove has already changed the grid when
        // mayMove is tested, and only the figure stays behind.
        if (!allowed || !state.mayMove) {
            return;
        }
        // Drawing by exclusive-or a second time takes the figure off and leaves the cell's own
        // picture, so this must come before the coordinates change.
        state.view->cellPicture(state.playerX, state.playerY, Picture::Player, DrawMode::Xor);
        state.playerX = static_cast<std::uint8_t>(targetX);
        state.playerY = static_cast<std::uint8_t>(targetY);
        state.view->cellPicture(state.playerX, state.playerY, Picture::Player, DrawMode::Xor);
        return;
    }
}

} // namespace kajuta
