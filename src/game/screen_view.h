#pragma once
// Play on the game's screen: the view that draws what play reports with the game's own
// drawing routines, and saves through the game's F9 dialog.

#include "play/play_view.h"

namespace kajuta {

class ScreenPlayView : public PlayView {
  public:
    void statusChanged(std::uint8_t vialsCollected, std::uint16_t vialsInCabin) override;
    void boardWiped() override;
    void saveRequested(const Cabin& grid) override;
    void keyHelpRequested() override;
};

// The one screen view, for the game, the editor's test play and the tests.
PlayView& screenPlayView();

} // namespace kajuta
