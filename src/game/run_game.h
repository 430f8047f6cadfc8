#pragma once
// Playing through a level set, cabin after cabin.

namespace kajuta {

// Every fifth cabin of a game gives a life: the first at cabin 5.
constexpr int BonusCabinStep = 5;

// A cabin given up costs a life while any is left.
void takeLifeForGivingUp();

// Plays from CurrentCabin to the end of the list: a cabin given up is played again, every
// cabin numbered NextBonusCabin gives a life, and "KONIEC" follows the last cabin. The game
// ends when a cabin is left unsolved, when no lives are left, or after the last cabin.
// The caller sets CurrentCabin, CabinNumber, Lives and NextBonusCabin and clears the play
// area. The key that ends the wait after "KONIEC" is left for the menu.
void runGame();

} // namespace kajuta
