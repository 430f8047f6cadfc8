#pragma once
// A play state set up by hand from a cabin in text form, for the tests of attractors,
// teleports and shots, with test pictures that tell every picture apart on the screen.

#include "files/pictures.h"
#include "game/screen_view.h"
#include "model/board_screen.h"
#include "model/cabin_text.h"
#include "platform/clock.h"
#include "play/play_state.h"
#include "play/teleports.h"

#include "test_support.h"

#include <sstream>
#include <string>
#include <vector>

namespace kajuta::test {

// The colours of a cell's 20 x 20 pixels, row by row.
using CellPixels = std::vector<int>;

inline CellPixels cellPixels(int x, int y) {
    CellPixels pixels;
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 20; ++column) {
            pixels.push_back(getPixel(cellLeft(x) + column, cellTop(y) + row));
        }
    }
    return pixels;
}

// Where the tests paint pictures to read them back: below the board, never drawn on by play.
constexpr int ScratchLeft = 0;
constexpr int ScratchTop = 440;

inline CellPixels picturePixels(int picture) {
    putPicture(ScratchLeft, ScratchTop, testPictures()[picture], DrawMode::Copy);
    CellPixels pixels;
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 20; ++column) {
            pixels.push_back(getPixel(ScratchLeft + column, ScratchTop + row));
        }
    }
    return pixels;
}

inline CellPixels exclusiveOr(const CellPixels& a, const CellPixels& b) {
    CellPixels result(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        result[i] = a[i] ^ b[i];
    }
    return result;
}

inline CellPixels blackCell() {
    return CellPixels(400, 0);
}

// Picture n: the top half in colour n mod 15 + 1, the bottom half in colour n / 15 + 1, so
// that no two of the 24 pictures look alike and none is black.
inline void makeTestPictures() {
    PictureBank pictures;
    for (int picture = 1; picture <= PictureCount; ++picture) {
        const int top = picture % 15 + 1;
        const int bottom = picture / 15 + 1;
        for (int row = 0; row < 20; ++row) {
            for (int column = 0; column < 20; ++column) {
                putPixel(ScratchLeft + column, ScratchTop + row, row < 10 ? top : bottom);
            }
        }
        PictureBlock block;
        grabPicture(ScratchLeft, ScratchTop, ScratchLeft + 19, ScratchTop + 19, block);
        pictures.set(picture, std::move(block));
    }
    testView().usePictures(std::move(pictures));
    setViewport(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    clearViewport();
}

// A cabin from rows of tile characters; missing columns and rows are Empty.
inline CabinGrid gridFromRows(const std::vector<std::string>& rows) {
    std::ostringstream text;
    text << "cabin test\n";
    for (int y = 0; y < BoardRows; ++y) {
        std::string row = y < static_cast<int>(rows.size()) ? rows[y] : "";
        row.resize(BoardColumns, '.');
        text << row << "\n";
    }
    const CabinTextResult parsed = parseCabinText(text.str());
    EXPECT_FALSE(parsed.error.has_value()) << parsed.error.value_or("");
    return parsed.cabins.empty() ? CabinGrid{} : parsed.cabins.front().grid;
}

// Puts the cabin into the play grid the way set-up does: the last Start cell gives the player
// and every Start becomes Empty; the tiles are drawn, then the figure; teleports numbered.
// Without a Start no figure is drawn and the test places the player itself.
inline PlayState startPlay(const std::vector<std::string>& rows) {
    PlayState state;
    state.view = &testView();
    state.input = &sessionInput();
    state.playGrid.cells = gridFromRows(rows);
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            if (getCell(x, y, state.playGrid) == Start) {
                state.playerX = static_cast<std::uint8_t>(x);
                state.playerY = static_cast<std::uint8_t>(y);
                state.hasStart = true;
                setCell(x, y, Empty, state.playGrid);
            }
        }
    }
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            const TileCode tile = getCell(x, y, state.playGrid);
            if (tile >= 1 && tile <= HighestTile) {
                putPicture(cellLeft(x), cellTop(y), testPictures()[tile], DrawMode::Copy);
            }
        }
    }
    if (state.hasStart) {
        putPicture(cellLeft(state.playerX), cellTop(state.playerY), testPictures()[Picture::Player],
                   DrawMode::Xor);
    }
    buildTeleportTable(state);
    return state;
}

// A step as the moves make it: the figure erased at the old cell and drawn at the new one.
inline void walkTo(PlayState& state, int x, int y) {
    putPicture(cellLeft(state.playerX), cellTop(state.playerY), testPictures()[Picture::Player],
               DrawMode::Xor);
    state.playerX = static_cast<std::uint8_t>(x);
    state.playerY = static_cast<std::uint8_t>(y);
    putPicture(cellLeft(state.playerX), cellTop(state.playerY), testPictures()[Picture::Player],
               DrawMode::Xor);
}

// Puts the player on a cell without drawing anything, as for a player standing on a tile
// that has no character of its own in the text form (a teleport).
inline void placePlayer(PlayState& state, int x, int y) {
    state.playerX = static_cast<std::uint8_t>(x);
    state.playerY = static_cast<std::uint8_t>(y);
}

class MechanicsTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        makeTestPictures();
    }
};

} // namespace kajuta::test
