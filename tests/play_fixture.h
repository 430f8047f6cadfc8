#pragma once
// Helpers for the tests of play: cabins from rows of the text form, driving the passes of
// the play loop key by key, and reading back the picture shown at a board cell.

#include "files/level_set.h"
#include "files/pictures.h"
#include "game/screen_view.h"
#include "model/cabin_text.h"
#include "play/play_loop.h"
#include "recording_play_view.h"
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

// The status panel's values as the screen view keeps them: the vials of the cabin played
// last.
inline StatusValues shownStatus() {
    return testView().statusAt(0, 0);
}

// A level set of these cabins, in this order.
inline LevelSet levelSetOf(const std::vector<Cabin>& cabins) {
    LevelSet set;
    set.cabins = cabins;
    set.cabinCount = static_cast<std::uint8_t>(cabins.size());
    return set;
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

// For the tests of the rules: play through a view that records what play reports, with the
// session's keys and clock.
class PlayRulesTest : public PlatformTest {
  protected:
    // A play of the cabin from rows of the text form, set up afresh with a fresh view.
    PlayState play(const std::vector<std::string>& rows, bool updateStatus = false) {
        return playOf(cabinFromRows(rows), updateStatus);
    }
    PlayState playOf(const Cabin& cabin, bool updateStatus = false) {
        view = RecordingPlayView{};
        return setUpPlay(cabin, updateStatus, view, sessionInput());
    }
    // A play state on the grid, before any set-up, that reports to the view.
    PlayState stateOn(const Cabin& grid) {
        PlayState state;
        state.view = &view;
        state.input = &sessionInput();
        state.playGrid = grid;
        return state;
    }
    // playCabin through the view, with the keys typed before it.
    PlayResult playWhole(const Cabin& cabin, const std::string& typed, bool updateStatus = false) {
        view = RecordingPlayView{};
        typeKeys(keys(typed));
        return playCabin(cabin, updateStatus, view, sessionInput());
    }

    RecordingPlayView view;
};

// Writes DANE/proba.gra of the cabins (each as rows of the text form) into the game
// directory through the game's writer.
inline void writeFixtureSet(const fs::path& gameDirectory,
                            const std::vector<std::vector<std::string>>& cabins) {
    std::vector<Cabin> set;
    set.reserve(cabins.size());
    for (const std::vector<std::string>& rows : cabins) {
        set.push_back(cabinFromRows(rows));
    }
    const fs::path file = gameDirectory / "DANE" / "proba.gra";
    EXPECT_TRUE(
        writeLevelSetFile(levelSetOf(set), file.string(), "proba.gra", false, "").written());
}

// How many pixels of two screenshots of the whole screen show other colours.
inline int pixelsDiffering(const ScreenImage& a, const ScreenImage& b) {
    int differing = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            differing += colourAt(a, x, y) != colourAt(b, x, y) ? 1 : 0;
        }
    }
    return differing;
}

} // namespace kajuta::test
