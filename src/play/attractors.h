#pragma once
// Attractors pull the player along a row or a column and then hold it.

#include "play/play_state.h"

namespace kajuta {

// Runs at the start of every pass: finds the nearest attractor pulling towards the player's
// side with only Empty cells between, pulls the player next to it (100 ms per cell) and clears
// mayMove and the scan flags.
void scanAttractors(PlayState& state);

} // namespace kajuta
