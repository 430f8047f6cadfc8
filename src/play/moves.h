#pragma once
// Steps and pushes.

#include "model/cabin.h"
#include "play/play_state.h"

#include <cstdint>

namespace kajuta {

// Pipe pieces, blocks and explosives: the tiles a step pushes.
bool pushable(TileCode tile);

// What the target cell of a step allows: collects a vial, pushes a piece one cell on when
// the cell beyond is free, in the play grid. True when the step may go ahead.
bool tryMove(std::int16_t targetX, std::int16_t targetY, std::int16_t beyondX, std::int16_t beyondY,
             PlayState& state);
// A step for an arrow key (scan code Up, Down, Left or Right).
void stepPlayer(PlayState& state, std::uint8_t arrowScanCode);

} // namespace kajuta
