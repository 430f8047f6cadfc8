#pragma once
// Shots, explosions and their chains.

#include "model/cabin.h"
#include "play/play_state.h"

#include <cstdint>

namespace kajuta {

// Takes the first free shot slot with the player's cell and the step (dx, dy).
void fireShot(PlayState& state, std::int16_t dx, std::int16_t dy);
// The tick, once every 32 passes: blasts the pending cells, then moves every shot one cell.
void shotTick(PlayState& state);
// Clears a cell of the play grid hit by a blast unless its tile survives blasts; off-board
// cells are ignored.
void clearBlastCell(PlayState& state, std::int16_t x, std::int16_t y);

} // namespace kajuta
