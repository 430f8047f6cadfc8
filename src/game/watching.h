#pragma once
// Watching a solution: the keys of a solve played again on the board, in a view of their
// own, at one to eight times the speed of play.
//
// Contract:
// - watchSolution plays the cabin from its set-up, each key in the pass it was taken in (a
//   solve the player made) or at its time of the play (a shipped solution). The board
//   shows the play; the status panel, the files, the progress and the loaded set do not
//   change (F9, F1 and the hint key of the solve do nothing here).
// - While it runs, "+" doubles the speed (up to 8x) and "-" halves it (down to 1x); any
//   other key stops the watching and is taken. After the last key the play runs on until
//   it ends or two seconds more have passed.
// - At n times the speed every wait of play moves the game's clock by an n-th of its time,
//   so the board moves n times as fast.

#include "controls/keyscript.h"
#include "files/progress.h"
#include "model/cabin.h"

#include <vector>

namespace kajuta {

constexpr int FastestWatch = 8;

void watchSolution(const Cabin& cabin, const std::vector<PlayedKey>& keys);
void watchSolution(const Cabin& cabin, const std::vector<ScriptKey>& keys);

} // namespace kajuta
