#pragma once
// A play state set up by hand from a cabin in text form, for the tests of attractors,
// teleports and shots, playing through a view that records what play reports.

#include "model/cabin_text.h"
#include "model/picture_numbers.h"
#include "platform/clock.h"
#include "play/play_state.h"
#include "play/teleports.h"

#include "recording_play_view.h"
#include "test_support.h"

#include <sstream>
#include <string>
#include <vector>

namespace kajuta::test {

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

// A step as the moves make it: the figure erased at the old cell and drawn at the new one.
inline void walkTo(PlayState& state, int x, int y) {
    state.view->cellPicture(state.playerX, state.playerY, Picture::Player, DrawMode::Xor);
    state.playerX = static_cast<std::uint8_t>(x);
    state.playerY = static_cast<std::uint8_t>(y);
    state.view->cellPicture(state.playerX, state.playerY, Picture::Player, DrawMode::Xor);
}

// Puts the player on a cell without drawing anything, as for a player standing on a tile
// that has no character of its own in the text form (a teleport).
inline void placePlayer(PlayState& state, int x, int y) {
    state.playerX = static_cast<std::uint8_t>(x);
    state.playerY = static_cast<std::uint8_t>(y);
}

class MechanicsTest : public PlatformTest {
  protected:
    // Puts the cabin into the play grid the way set-up does: the last Start cell gives the
    // player and every Start becomes Empty; the cabin is shown, then the figure; teleports
    // numbered. Without a Start no figure is shown and the test places the player itself.
    PlayState startPlay(const std::vector<std::string>& rows) {
        view = RecordingPlayView{};
        PlayState state;
        state.view = &view;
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
        view.cabinShown(state.playGrid);
        if (state.hasStart) {
            view.cellPicture(state.playerX, state.playerY, Picture::Player, DrawMode::Xor);
        }
        buildTeleportTable(state);
        return state;
    }

    RecordingPlayView view;
};

} // namespace kajuta::test
