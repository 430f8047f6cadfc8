#pragma once
// What play shows and what it asks of the program that runs it. Play reports through this
// view as things happen, in the order they happen; the game draws them on the screen, the
// solver and the tools pass a view that does nothing.

#include "model/cabin.h"

#include <cstdint>

namespace kajuta {

class PlayView {
  public:
    virtual ~PlayView() = default;
    // The vials of the status panel changed: the set-up of a cabin that shows them, and
    // every vial collected while they are shown (PlayState::updateStatus).
    virtual void statusChanged(std::uint8_t vialsCollected, std::uint16_t vialsInCabin) = 0;
    // The player gave the cabin up: the board is wiped before play ends.
    virtual void boardWiped() = 0;
    // F9: the player asks to save the game. `grid` is the play grid with Start where the
    // player stands; it is the grid to save, and play puts its own cell back afterwards.
    virtual void saveRequested(const Cabin& grid) = 0;
    // F1: the player asks for the keys of play.
    virtual void keyHelpRequested() = 0;
};

// A view that shows nothing and saves nothing.
class QuietPlayView : public PlayView {
  public:
    void statusChanged(std::uint8_t, std::uint16_t) override {}
    void boardWiped() override {}
    void saveRequested(const Cabin&) override {}
    void keyHelpRequested() override {}
};

} // namespace kajuta
