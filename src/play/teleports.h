#pragma once
// Teleports: numbered at set-up, marked while the player stands on one, Space jumps on.

#include "play/play_state.h"

namespace kajuta {

// Fills the teleport table from the play grid, column by column, top to bottom.
void buildTeleportTable(PlayState& state);
// Every pass: shows picture 23 on the teleport the player stands on, picture 12 on one left.
void checkTeleport(PlayState& state);
// Space: moves the player from its teleport to the next one in the table.
void teleportJump(PlayState& state);

} // namespace kajuta
