#pragma once
// Playing through a level set, cabin after cabin.

#include "files/saved_game.h"
#include "game/screen_view.h"
#include "model/game_run.h"

namespace kajuta {

// Every fifth cabin of a game gives a life: the first at cabin 5.
constexpr int BonusCabinStep = 5;

// A cabin given up costs a life while any is left.
void takeLifeForGivingUp(GameRun& run);
// Where the run stands, as the status panel shows it and a saved game keeps it.
SavedGamePlace placeOf(const GameRun& run);

// Plays from the run's current cabin to the end of the list: a cabin given up is played
// again, every cabin numbered nextBonusCabin gives a life, and "KONIEC" follows the last
// cabin. The game ends when a cabin is left unsolved, when no lives are left, or after the
// last cabin. The caller sets the cabin, the lives and the next bonus cabin and clears the
// play area. The cabins are played and drawn on `view`. The key that ends the wait after
// "KONIEC" is left for the menu.
void runGame(GameRun& run, ScreenPlayView& view);

} // namespace kajuta
