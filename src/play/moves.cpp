#include "play/moves.h"

#include "files/pictures.h"
#include "model/globals.h"

namespace kajuta {

namespace {

bool refusesSteps(TileCode tile) {
    return tile == Wall || (tile >= AttractorRight && tile <= BrittleWall);
}

// Pipe pieces, blocks and explosives.
bool pushable(TileCode tile) {
    return tile >= PipeH && tile <= BlockB;
}

void collectVial(int x, int y, Cabin& grid, PlayView* statusView) {
    setCell(x, y, Empty, grid);
    drawCellPicture(x, y, Picture::Blank, 0);
    ++globals.VialsCollected;
    if (statusView != nullptr) {
        statusView->statusChanged(globals.VialsCollected, globals.VialsInCabin);
    }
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

bool tryMove(std::int16_t targetX, std::int16_t targetY, std::int16_t beyondX, std::int16_t beyondY,
             Cabin& grid, PlayView* statusView) {
    const TileCode target = getCell(targetX, targetY, grid);
    const bool beyondOnBoard = onBoard(beyondX, beyondY);
    TileCode beyond = beyondOnBoard ? getCell(beyondX, beyondY, grid) : TileCode{Wall};
    if (refusesSteps(target)) {
        return false;
    }
    if (target == Vial) {
        collectVial(targetX, targetY, grid, statusView);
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
    drawCellPicture(targetX, targetY, Picture::Blank, 0);
    drawCellPicture(beyondX, beyondY, target, 0);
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
                    static_cast<std::int16_t>(targetY + arrow.stepY), globals.PlayGrid,
                    state.updateStatus ? state.view : nullptr);
        if (!allowed || !state.mayMove) {
            return;
        }
        drawCellPicture(state.playerX, state.playerY, Picture::Player, 1);
        state.playerX = static_cast<std::uint8_t>(targetX);
        state.playerY = static_cast<std::uint8_t>(targetY);
        drawCellPicture(state.playerX, state.playerY, Picture::Player, 1);
        return;
    }
}

} // namespace kajuta
