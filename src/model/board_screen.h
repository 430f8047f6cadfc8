#pragma once
// Where the board stands on the 640 x 480 screen: cell (x, y) has its top-left pixel at
// (160 + 20x, 20y), so the board covers pixels 180..619 across and 20..299 down.

#include "model/cabin.h"

namespace kajuta {

constexpr int CellSize = 20;

constexpr int cellLeft(int x) {
    return 160 + CellSize * x;
}
constexpr int cellTop(int y) {
    return CellSize * y;
}

constexpr int BoardLeft = cellLeft(1);
constexpr int BoardTop = cellTop(1);
constexpr int BoardRight = cellLeft(BoardColumns) + CellSize - 1;
constexpr int BoardBottom = cellTop(BoardRows) + CellSize - 1;

} // namespace kajuta
