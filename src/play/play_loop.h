#pragma once
// Playing one cabin: the set-up, one pass of the loop, and the loop itself.
//
// The game and the editor's test play call playCabin; tools (the solver) drive setUpPlay and
// runPass directly, so that every rule of play lives in one place.

#include "model/cabin.h"
#include "play/play_input.h"
#include "play/play_state.h"
#include "play/play_view.h"

#include <optional>

namespace kajuta {

// Copies the cabin into PlayGrid, finds the player, the Source, the Exit and the teleports,
// draws the cabin and the player, and (with updateStatus) reports the status values. Play
// reports to `view` and waits and reads keys through `input` until it ends; both outlive the
// returned state's use.
PlayState setUpPlay(const Cabin& cabin, bool updateStatus, PlayView& view, PlayInput& input);
// One pass of the play loop in two halves around the key step. beginPass runs the counter,
// the attractor scan, the teleport check and the shot tick (the pull and the shot steps
// wait on the input's clock); endPass acts on at most one key, runs the exit test and then
// waits PassStepMicros. The loop asks the input for a key between the two, so that a key
// typed during a wait of the pass is read in that pass.
void beginPass(PlayState& state);
void endPass(PlayState& state, const std::optional<KeyPress>& key);
// After a pass that changed nothing (PlayState::passChangedNothing), jumps over the passes
// without a key before the next tick: each would change nothing either. The pass counter,
// the tick's arming and the clock end as if they had run; the view misses only the exit
// picture drawn again as it was, and the clock moves once, by all of them, so no key can
// come in between: for searches that feed the keys themselves. Returns the passes jumped.
int skipIdlePasses(PlayState& state);
// One whole pass with the given key (or none).
void runPass(PlayState& state, const std::optional<KeyPress>& key);
// The result of a finished play: GaveUp when the player gave up (the caller takes the life),
// Solved when solved, LeftUnsolved otherwise.
PlayResult playResult(const PlayState& state);
// Plays the cabin from its set-up to its result.
PlayResult playCabin(const Cabin& cabin, bool updateStatus, PlayView& view, PlayInput& input);

} // namespace kajuta
