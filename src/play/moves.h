#pragma once
// Steps and pushes.

#include "model/cabin.h"
#include "play/play_state.h"
#include "play/play_view.h"

#include <cstdint>

namespace kajuta {

// What the target cell of a step allows: collects a vial, pushes a piece one cell on when
// the cell beyond is free. True when the step may go ahead. A vial collected is reported to
// statusView when there is one.
bool tryMove(std::int16_t targetX, std::int16_t targetY, std::int16_t beyondX, std::int16_t beyondY,
             Cabin& grid, PlayView* statusView);
// A step for an arrow key (scan code Up, Down, Left or Right).
void stepPlayer(PlayState& state, std::uint8_t arrowScanCode);

} // namespace kajuta
