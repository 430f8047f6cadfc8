#pragma once
// The pipe trace from the Source and the exit test.

#include "play/play_state.h"

namespace kajuta {

// Sets `connected` when a run of pipe pieces leads from the Source to an Exit; never clears it.
void tracePipe(PlayState& state);
// Sets allVials and onExit where they hold, draws the exit open or closed, sets done.
void exitTest(PlayState& state);

} // namespace kajuta
