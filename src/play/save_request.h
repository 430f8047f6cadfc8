#pragma once
// F9 during play, the rules' side: what play hands its view to be saved.

#include "play/play_state.h"

namespace kajuta {

// Hands the view the play grid with Start where the player stands, the cabin a saved game
// starts from; the tile under the player is put back afterwards.
void requestSave(PlayState& state);

} // namespace kajuta
