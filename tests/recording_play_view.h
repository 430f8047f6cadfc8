#pragma once
// A play view for the tests of the rules: it keeps what play reports instead of drawing it.
// It holds what each board cell would show (the picture last copied there and the pictures
// drawn over it by exclusive-or), the shot dots, the vials last reported, and every report
// as a line of text, so that a test checks what play told the player without a screen.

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
    // Every report but the keys taken, in order: "cabin", "cell 2,1 21 copy", "cell 1,1 15
    // xor", "dot 2,1 on", "vials 1 of 2", "wipe", "save", "help", "end", "restored", "hint".
    std::vector<std::string> calls;
    // The vials of the last status report, and whether the panel was to show them.
    int vialsCollected = -1;
    int vialsInCabin = -1;
    bool statusShown = false;

    // Whether cell (x, y) shows `picture` and, with `figure`, the player figure over it by
    // exclusive-or, and nothing else. A picture drawn by exclusive-or on a cell that shows
    // nothing looks as the picture copied there.
    bool shows(int x, int y, int picture, bool figure = false) const {
        const Shown& cell = at(x, y);
        if (figure) {
            return cell.copied == picture && cell.xored == std::set<int>{Picture::Player};
        }
        return (cell.copied == picture && cell.xored.empty()) ||
               (cell.copied == Nothing && cell.xored == std::set<int>{picture});
    }
    // Whether nothing was drawn on cell (x, y) since the cabin was shown: the cleared board.
    bool showsNothing(int x, int y) const {
        const Shown& cell = at(x, y);
        return cell.copied == Nothing && cell.xored.empty();
    }
    bool dotShown(int x, int y) const { return dots_.count({x, y}) != 0; }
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
        Shown& cell = at(x, y);
        if (mode == DrawMode::Copy) {
            cell = Shown{picture, {}};
        } else if (!cell.xored.erase(picture)) {
            cell.xored.insert(picture);
        }
    }
    void shotDot(int x, int y, bool shown) override {
        calls.push_back("dot " + std::to_string(x) + "," + std::to_string(y) +
                        (shown ? " on" : " off"));
        if (shown) {
            dots_.insert({x, y});
        } else {
            dots_.erase({x, y});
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
        for (Shown& cell : board_) {
            cell = Shown{Picture::Blank, {}};
        }
        dots_.clear();
    }
    void saveRequested(const Cabin&) override { calls.push_back("save"); }
    void keyHelpRequested() override { calls.push_back("help"); }
    void playEnded(const PlayState&) override { calls.push_back("end"); }
    void playRestored(const PlayState& state) override {
        calls.push_back("restored");
        showGrid(state.playGrid);
        at(state.playerX, state.playerY).xored.insert(Picture::Player);
    }
    bool undoAllowed() const override { return false; }
    void keyTaken(std::uint32_t, const KeyPress&) override {}
    void hintRequested(const PlayState&) override { calls.push_back("hint"); }

  private:
    static constexpr int Nothing = 0;
    struct Shown {
        int copied = Nothing;
        std::set<int> xored;
    };

    Shown& at(int x, int y) { return board_[static_cast<std::size_t>(gridOffset(x, y))]; }
    const Shown& at(int x, int y) const {
        return board_[static_cast<std::size_t>(gridOffset(x, y))];
    }
    // Every cell holding a tile shows the tile's picture; Empty cells show nothing.
    void showGrid(const Cabin& grid) {
        for (int x = 1; x <= BoardColumns; ++x) {
            for (int y = 1; y <= BoardRows; ++y) {
                const TileCode tile = getCell(x, y, grid);
                at(x, y) = Shown{tile >= 1 && tile <= HighestTile ? tile : Nothing, {}};
            }
        }
        dots_.clear();
    }

    std::array<Shown, BoardColumns * BoardRows> board_{};
    std::set<std::pair<int, int>> dots_;
};

} // namespace kajuta::test
