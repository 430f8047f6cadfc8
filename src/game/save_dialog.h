#pragma once
// F9 during play, the game's side: the save dialog (the name prompt, the question before an
// existing saved game is written over) and the file it writes.

#include "files/saved_game.h"
#include "model/cabin.h"

namespace kajuta {

// Asks for a name in the play save strip and, unless the player declines to replace an
// existing file, writes `grid` at `place` as the saved game "DANE\" + name + ".sav". A
// failed write is shown in a message box. Ends with the strip cleared and the whole screen
// as viewport.
void saveDuringPlay(const SavedGamePlace& place, const Cabin& grid);

} // namespace kajuta
