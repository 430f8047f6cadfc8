#pragma once
// What play shows and what it asks of the program that runs it. Play reports through this
// view as things happen, in the order they happen, and draws nothing itself: the game draws
// the reports on the screen, the solver and the tools pass a view that does nothing.

#include "model/cabin.h"
#include "platform/keyboard.h"
#include "screen/draw_mode.h"

#include <cstdint>

namespace kajuta {

struct PlayState;

class PlayView {
  public:
    virtual ~PlayView() = default;
    // The set-up shows the cabin: every cell holding a tile 1..20 gets its picture.
    virtual void cabinShown(const Cabin& grid) = 0;
    // Board cell (x, y) gets picture `picture` (1..24).
    virtual void cellPicture(int x, int y, int picture, DrawMode mode) = 0;
    // The dot of a shot at the centre of cell (x, y) appears or is erased.
    virtual void shotDot(int x, int y, bool shown) = 0;
    // The vials changed: at the set-up and at every vial collected. The panel shows them
    // only while state.updateStatus.
    virtual void statusChanged(const PlayState& state) = 0;
    // The player gave the cabin up: the board is wiped before play ends.
    virtual void boardWiped() = 0;
    // F9: the player asks to save the game. `grid` is the play grid with Start where the
    // player stands; it is the grid to save, and play puts its own cell back afterwards.
    virtual void saveRequested(const Cabin& grid) = 0;
    // F1: the player asks for the keys of play.
    virtual void keyHelpRequested() = 0;
    // playCabin is over; `state` is the play as it ended.
    virtual void playEnded(const PlayState& state) = 0;
    // The undo key put an earlier state back: the board, the figure, the shots in flight and
    // the status values are to show `state` as it is now.
    virtual void playRestored(const PlayState& state) = 0;
    // Whether the player may take keys back (the undo key) in the plays of this view.
    virtual bool undoAllowed() const = 0;
    // Play took `key` in pass `pass` of the play (1: the first pass after the set-up; the
    // count does not wrap as the pass counter does).
    virtual void keyTaken(std::uint32_t pass, const KeyPress& key) = 0;
    // The hint key: the player asks for the next key of a solution from `state`. Play
    // stands still until the call returns.
    virtual void hintRequested(const PlayState& state) = 0;
};

// A view that shows nothing and saves nothing.
class QuietPlayView : public PlayView {
  public:
    void cabinShown(const Cabin&) override {}
    void cellPicture(int, int, int, DrawMode) override {}
    void shotDot(int, int, bool) override {}
    void statusChanged(const PlayState&) override {}
    void boardWiped() override {}
    void saveRequested(const Cabin&) override {}
    void keyHelpRequested() override {}
    void playEnded(const PlayState&) override {}
    void playRestored(const PlayState&) override {}
    bool undoAllowed() const override { return false; }
    void keyTaken(std::uint32_t, const KeyPress&) override {}
    void hintRequested(const PlayState&) override {}
};

} // namespace kajuta
