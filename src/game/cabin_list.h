#pragma once
// F2 in the menu: the list of the loaded level set's cabins, with the player's progress.
//
// Contract:
// - runCabinList draws a framed list of the set over the screen: each cabin's number, whether it is
//   solved, open or not yet open, the fewest keys and the shortest time it was solved in,
//   and whether only hints solved it. Open are the cabins up to one past the highest solved.
//   Up, Down, PgUp, PgDn, Home and End move the highlight.
// - Esc puts the screen back exactly as it was and returns 0. Enter on an open cabin puts
//   the screen back and returns the cabin's number, for the menu to play the game from
//   there. "v" on a cabin solved before watches the player's best solution of it, on any
//   other cabin of the game's own level sets the shipped shortest solution (watching.h),
//   and then shows the list again. Other keys do nothing.
// - Nothing of it changes the progress, a file or the loaded set.

#include "model/cabin.h"

namespace kajuta {

int runCabinList(const LevelSet& set);

} // namespace kajuta
