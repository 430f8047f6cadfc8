#pragma once
// The menu's entries that read files named by the player: "Odczytaj" and "Kontynuuj".

#include "game/menu.h"

namespace kajuta {

// Asks for a name and reads that level set (without asking for its edit code); the first
// cabin becomes current. A missing or damaged file is reported and changes nothing.
void loadLevelSetFromMenu(Game& game);
// Asks for a name, reads that saved game and plays on from its cabin. A missing or damaged
// saved game, or one whose level set is gone, is reported and changes nothing.
void continueSavedGame(Game& game);
// The cabin number at which a game continued on cabin `cabinNumber` gives its next life:
// the next multiple of 5 above it, as in a game begun with "Start".
int nextBonusCabinAfter(int cabinNumber);

} // namespace kajuta
