#pragma once
// F9 during play: saves the game in the middle of a cabin.

#include "play/play_state.h"

namespace kajuta {

void saveDuringPlay(PlayState& state);

} // namespace kajuta
