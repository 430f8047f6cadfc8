#pragma once
// Taking back the keys of play: before each key that changes the cabin (a step, a push, a
// jump, a shot), the whole play state is kept, and the undo key puts the last one back.
//
// Contract:
// - A history lives as long as one play of a cabin; a new play starts an empty one.
// - rememberBefore keeps the state as it is before a key; keepIfChanged then keeps it only
//   when the key changed the grid, the player, the vials or the shots.
// - undoLastKey puts the state before the last such key back, whole (the grid, the player,
//   the shots in flight, the pending blasts, the pass counter and the tick), and has the
//   view show it; with nothing kept it does nothing. The platform's clock is not play state
//   and does not go back.

#include "play/play_state.h"

#include <optional>
#include <vector>

namespace kajuta {

class UndoHistory {
  public:
    void rememberBefore(const PlayState& state);
    void keepIfChanged(const PlayState& state);
    bool empty() const { return kept_.empty(); }
    std::size_t size() const { return kept_.size(); }
    // Takes the last kept state out of the history.
    std::optional<PlayState> takeLast();

  private:
    std::optional<PlayState> candidate_;
    std::vector<PlayState> kept_;
};

// The undo key: the state before the last key that changed the cabin comes back.
void undoLastKey(PlayState& state);

} // namespace kajuta
