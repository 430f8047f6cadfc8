/*
 * Draws the fixed parts of the screen and brings the status panel up to date. The panel comes in
 * two stages: drawStatusLabels clears it and fills the time bar, then drawStatusValues writes the
 * numbers and can only shorten the bar. The panel's texts are placed relative to a viewport, while
 * the bar and the walls use whole-screen coordinates, so the viewport is set back before they are
 * drawn.
 */
#include "game/screen_layout.h"

#include "files/pictures.h"
#include "game/board_drawing.h"
#include "model/board_screen.h"
#include "model/cabin.h"
#include "platform/clock.h"
#include "platform/translation.h"
#include "screen/graphics.h"

namespace kajuta {

namespace {

constexpr int TimeBarLeft = 280;
constexpr int TimeBarTop = 400;
constexpr int TimeBarBottom = 415;
// Each ring takes two rows, so seven rings use up the 14 rows of the board; the innermost, k = 6,
// still has 20 cells.
constexpr int SpiralRings = 7;

void putWall(const PictureBank& pictures, int x, int y) {
    putPicture(x, y, pictures[Picture::Wall], DrawMode::Copy);
}

// Leaves its viewport set, so the caller restores the whole screen after the last value.
void drawValue(int x1, int y1, int x2, int y2, const std::string& text) {
    setViewport(x1, y1, x2, y2);
    clearViewport();
    drawText(0, 0, text);
}

void timeBarLine(int i) {
    drawLine(TimeBarLeft + i, TimeBarTop, TimeBarLeft + i, TimeBarBottom);
}

// Ring k: the top run left to right, the right run down, the bottom run right to left and the
// left run up, each starting on the corner that the run before it left out.
void addRing(int k, std::vector<std::pair<int, int>>& cells) {
    // In ring 0 of the 22 x 14 board this goes from (1, 1) to (21, 1) and leaves (22, 1) to the
    // right run; the four runs lay 21 + 13 + 21 + 13 = 68 cells.
    for (int x = k + 1; x <= BoardColumns - 1 - k; ++x) {
        cells.emplace_back(x, k + 1);
    }
    for (int y = k + 1; y <= BoardRows - 1 - k; ++y) {
        cells.emplace_back(BoardColumns - k, y);
    }
    for (int x = BoardColumns - k; x >= k + 2; --x) {
        cells.emplace_back(x, BoardRows - k);
    }
    for (int y = BoardRows - k; y >= k + 2; --y) {
        cells.emplace_back(k + 1, y);
    }
}

} // namespace

std::string numberToText(std::int16_t n) {
    return std::to_string(n);
}

void drawWallFrame(const PictureBank& pictures, int x1, int y1, int x2, int y2) {
    for (int x = CellSize * x1; x <= CellSize * x2; x += CellSize) {
        putWall(pictures, x, CellSize * y1);
        putWall(pictures, x, CellSize * y2);
    }
    for (int y = CellSize * y1 + CellSize; y < CellSize * y2; y += CellSize) {
        putWall(pictures, CellSize * x1, y);
        putWall(pictures, CellSize * x2, y);
    }
}

void drawScreenFrame(const PictureBank& pictures) {
    drawRectangle(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    drawWallFrame(pictures, 8, 0, 31, 15);
}

void drawStatusLabels() {
    setViewport(1, 320, 638, 478);
    clearViewport();
    setTextStyle(1, 0, 3);
    drawText(160, 10, translate("KAJUTA :"));
    drawText(460, 10, translate("ZYCIA :"));
    drawText(160, 40, translate("FIOLKI :"));
    drawText(160, 70, translate("CZAS :"));
    setWholeScreenViewport();
    drawRectangle(TimeBarLeft, TimeBarTop, 536, TimeBarBottom);
    for (int i = 0; i <= FullTime; ++i) {
        timeBarLine(i);
    }
}

void drawStatusValues(const StatusValues& values) {
    setTextStyle(1, 0, 3);
    drawValue(280, 330, 400, 380, numberToText(values.cabinNumber));
    drawValue(550, 330, 638, 380, numberToText(values.lives));
    // The order matters: this box overlaps the cabin number's box in rows 360 to 380, and clearing
    // that one later would cut into the vials.
    drawValue(280, 360, 400, 390,
              numberToText(values.vialsCollected) + " <" +
                  numberToText(static_cast<std::int16_t>(values.vialsInCabin)) + ">");
    setWholeScreenViewport();
    if (values.timeLeft >= FullTime) {
        return;
    }
    setColor(0);
    // Blacks out the bar from its right end: with 297 left, the lines from x = 580 down to 577 go.
    // The colour then returns to 15 for whatever is drawn next.
    for (int i = FullTime; i >= values.timeLeft; --i) {
        timeBarLine(i);
    }
    setColor(15);
}

void clearPlayArea() {
    setViewport(BoardLeft, BoardTop, BoardRight, BoardBottom);
    clearViewport();
    setWholeScreenViewport();
}

std::vector<std::pair<int, int>> spiralOrder() {
    std::vector<std::pair<int, int>> cells;
    cells.reserve(GridBytes);
    for (int k = 0; k < SpiralRings; ++k) {
        addRing(k, cells);
    }
    return cells;
}

void spiralWipe(const PictureBank& pictures) {
    for (const auto& [x, y] : spiralOrder()) {
        drawCellPicture(pictures, x, y, Picture::Blank, DrawMode::Copy);
        delayMs(SpiralCellDelayMs);
    }
}

} // namespace kajuta
