#pragma once
// A play view for the tests of the rules: it keeps what play reports instead of drawing it.
// It holds what each board cell would show (the pictures whose exclusive-or it holds), the
// shot dots, the vials last reported, and every report as a line of text, so that a test
// checks what play told the player without a screen.

#include "model/cabin.h"
#include "model/picture_numbers.h"
#include "play/play_state.h"
#include "play/play_view.h"

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kajuta::test {

class RecordingPlayView : public PlayView {
  public:
    // What a board cell shows: the pictures whose exclusive-or it holds. A copy leaves the
    // one picture copied; an exclusive-or adds a picture, or takes it off when it is there.
    // Nothing drawn since the cabin was shown leaves none: the cleared board.
    struct Shown {
        std::set<int> pictures;
        bool operator==(const Shown&) const = default;
    };
    // What the whole board shows, with the shot dots.
    struct Board {
        std::array<Shown, std::size_t{BoardColumns} * BoardRows> cells{};
        std::set<std::pair<int, int>> dots;
        bool operator==(const Board&) const = default;
    };

    // Every report but the keys taken, in order: "cabin", "cell 2,1 21 copy", "cell 1,1 15
    // xor", "dot 2,1 on", "vials 1 of 2", "wipe", "save", "help", "end", "restored", "hint".
    std::vector<std::string> calls;
    // The vials of the last status report, and whether the panel was to show them.
    int vialsCollected = -1;
    int vialsInCabin = -1;
    bool statusShown = false;

    // Whether cell (x, y) shows `picture` and, with `figure`, the player figure over it by
    // exclusive-or, and nothing else.
    bool shows(int x, int y, int picture, bool figure = false) const {
        std::set<int> expected = {picture};
        if (figure) {
            expected.insert(Picture::Player);
        }
        return at(x, y).pictures == expected;
    }
    // Whether cell (x, y) shows `over` drawn by exclusive-or over `copied` (a teleport
    // marked or unmarked over the blank picture).
    bool showsOver(int x, int y, int copied, int over) const {
        return at(x, y).pictures == std::set<int>{copied, over};
    }
    // Whether nothing was drawn on cell (x, y) since the cabin was shown, or what was drawn
    // there is gone again.
    bool showsNothing(int x, int y) const { return at(x, y).pictures.empty(); }
    bool dotShown(int x, int y) const { return board_.dots.count({x, y}) != 0; }
    const Shown& cell(int x, int y) const { return at(x, y); }
    const Board& board() const { return board_; }
    int reported(const std::string& call) const {
        int count = 0;
        for (const std::string& made : calls) {
            count += made == call ? 1 : 0;
        }
        return count;
    }

    void cabinShown(const Cabin& grid) override {
        calls.push_back("cabin");
        showGrid(grid);
    }
    void cellPicture(int x, int y, int picture, DrawMode mode) override {
        calls.push_back("cell " + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::to_string(picture) + (mode == DrawMode::Xor ? " xor" : " copy"));
        std::set<int>& pictures = at(x, y).pictures;
        if (mode == DrawMode::Copy) {
            pictures = {picture};
        } else if (pictures.erase(picture) == 0) {
            pictures.insert(picture);
        }
    }
    void shotDot(int x, int y, bool shown) override {
        calls.push_back("dot " + std::to_string(x) + "," + std::to_string(y) +
                        (shown ? " on" : " off"));
        if (shown) {
            board_.dots.insert({x, y});
        } else {
            board_.dots.erase({x, y});
        }
    }
    void statusChanged(const PlayState& state) override {
        calls.push_back("vials " + std::to_string(state.vialsCollected) + " of " +
                        std::to_string(state.vialsInCabin));
        vialsCollected = state.vialsCollected;
        vialsInCabin = state.vialsInCabin;
        statusShown = state.updateStatus;
    }
    // The wipe leaves a blank picture on every cell.
    void boardWiped() override {
        calls.push_back("wipe");
        for (Shown& cell : board_.cells) {
            cell = Shown{{Picture::Blank}};
        }
        board_.dots.clear();
    }
    void saveRequested(const Cabin&) override { calls.push_back("save"); }
    void keyHelpRequested() override { calls.push_back("help"); }
    void playEnded(const PlayState&) override { calls.push_back("end"); }
    void playRestored(const PlayState& state) override {
        calls.push_back("restored");
        showGrid(state.playGrid);
        if (state.onTeleport) {
            at(state.playerX, state.playerY) = Shown{{Picture::Blank, Picture::PlayerOnTeleport}};
        } else {
            at(state.playerX, state.playerY) = Shown{{Picture::Player}};
        }
        for (const ShotSlot& shot : state.shotSlots) {
            if (shot.active) {
                board_.dots.insert({shot.x, shot.y});
            }
        }
        vialsCollected = state.vialsCollected;
        vialsInCabin = state.vialsInCabin;
    }
    bool undoAllowed() const override { return false; }
    void keyTaken(std::uint32_t, const KeyPress&) override {}
    void hintRequested(const PlayState&) override { calls.push_back("hint"); }

  private:
    Shown& at(int x, int y) { return board_.cells[static_cast<std::size_t>(gridOffset(x, y))]; }
    const Shown& at(int x, int y) const {
        return board_.cells[static_cast<std::size_t>(gridOffset(x, y))];
    }
    // Every cell holding a tile shows the tile's picture; Empty cells show nothing.
    void showGrid(const Cabin& grid) {
        for (int x = 1; x <= BoardColumns; ++x) {
            for (int y = 1; y <= BoardRows; ++y) {
                const TileCode tile = getCell(x, y, grid);
                at(x, y) = tile >= 1 && tile <= HighestTile ? Shown{{tile}} : Shown{};
            }
        }
        board_.dots.clear();
    }

    Board board_;
};

} // namespace kajuta::test
