#pragma once
// Helpers for the tests of play: cabins from rows of the text form, driving the passes of
// the play loop key by key, and reading back the picture shown at a board cell.

#include "files/pictures.h"
#include "game/screen_view.h"
#include "model/cabin_text.h"
#include "play/play_loop.h"
#include "test_support.h"

#include <array>
#include <string>
#include <vector>

namespace kajuta::test {

// A cabin from up to 14 rows of the text form; short rows and missing rows are Empty.
inline Cabin cabinFromRows(const std::vector<std::string>& rows) {
    std::string text = "cabin test\n";
    for (int y = 0; y < BoardRows; ++y) {
        std::string row =
            y < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(y)] : "";
        row.resize(BoardColumns, '.');
        text += row + "\n";
    }
    const CabinTextResult parsed = parseCabinText(text);
    EXPECT_FALSE(parsed.error.has_value()) << parsed.error.value_or("");
    Cabin cabin;
    if (!parsed.cabins.empty()) {
        cabin.cells = parsed.cabins.front().grid;
    }
    return cabin;
}

// The grid of a cabin as rows of the text form, for readable comparisons.
inline std::vector<std::string> gridRows(const Cabin& cabin) {
    std::vector<std::string> rows;
    for (int y = 1; y <= BoardRows; ++y) {
        std::string row;
        for (int x = 1; x <= BoardColumns; ++x) {
            row += tileCharacter(getCell(x, y, cabin));
        }
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<std::string> playRows(const PlayState& state) {
    return gridRows(state.playGrid);
}

// A play state on the grid, before any set-up, that shows on the screen.
inline PlayState playStateOn(const Cabin& grid) {
    PlayState state;
    state.view = &screenPlayView();
    state.playGrid = grid;
    return state;
}

// One pass per key of the script words.
inline void press(PlayState& state, const std::string& words) {
    for (const KeyPress& key : keys(words)) {
        runPass(state, key);
    }
}

inline void idle(PlayState& state, int passes) {
    for (int i = 0; i < passes; ++i) {
        runPass(state, std::nullopt);
    }
}

using CellImage = std::array<std::uint8_t, 400>;

// The colours of a 20 x 20 picture block (two size words, then four bit planes a row).
inline CellImage pictureImage(int picture) {
    const PictureBlock& block = Pictures[static_cast<std::size_t>(picture)];
    CellImage image{};
    constexpr int planeBytes = 3;
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 20; ++column) {
            int colour = 0;
            for (int plane = 0; plane < 4; ++plane) {
                const std::size_t byte =
                    static_cast<std::size_t>(4 + (row * 4 + plane) * planeBytes + column / 8);
                if ((block[byte] >> (7 - column % 8)) & 1) {
                    colour |= 1 << plane;
                }
            }
            image[static_cast<std::size_t>(row * 20 + column)] = static_cast<std::uint8_t>(colour);
        }
    }
    return image;
}

// What a cell shows when `picture` is drawn by copying and, with `figure`, the player figure
// over it by exclusive-or.
inline CellImage expectedCell(int picture, bool figure = false) {
    CellImage image = pictureImage(picture);
    if (figure) {
        const CellImage player = pictureImage(Picture::Player);
        for (std::size_t i = 0; i < image.size(); ++i) {
            image[i] = static_cast<std::uint8_t>(image[i] ^ player[i]);
        }
    }
    return image;
}

inline CellImage cellImage(int x, int y) {
    CellImage image{};
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 20; ++column) {
            image[static_cast<std::size_t>(row * 20 + column)] =
                static_cast<std::uint8_t>(getPixel(160 + 20 * x + column, 20 * y + row));
        }
    }
    return image;
}

inline bool cellShows(int x, int y, int picture, bool figure = false) {
    return cellImage(x, y) == expectedCell(picture, figure);
}

inline bool cellIsBlack(int x, int y) {
    return cellImage(x, y) == CellImage{};
}

} // namespace kajuta::test
