/*
 * Keeps whole copies of the play state, last in, first out, so one undo goes back by one kept key.
 */
#include "play/undo.h"

namespace kajuta {

namespace {

bool keyChangedTheCabin(const PlayState& before, const PlayState& after) {
    return before.playGrid.cells != after.playGrid.cells || before.playerX != after.playerX ||
           before.playerY != after.playerY || before.vialsCollected != after.vialsCollected ||
           before.shotSlots != after.shotSlots;
}

} // namespace

void UndoHistory::rememberBefore(const PlayState& state) {
    candidate_ = state;
}

void UndoHistory::keepIfChanged(const PlayState& state) {
    if (candidate_ && keyChangedTheCabin(*candidate_, state)) {
        kept_.push_back(std::move(*candidate_));
    }
    // A moved-from optional still holds a value, so it is emptied either way; a second call
    // without rememberBefore then keeps nothing.
    candidate_.reset();
}

std::optional<PlayState> UndoHistory::takeLast() {
    if (kept_.empty()) {
        return std::nullopt;
    }
    PlayState last = std::move(kept_.back());
    kept_.pop_back();
    return last;
}

void undoLastKey(PlayState& state) {
    if (state.undo == nullptr) {
        return;
    }
    std::optional<PlayState> before = state.undo->takeLast();
    if (!before) {
        return;
    }
    // The kept copy carries the pointers it was taken with, so the current ones are set aside
    // before the assignment overwrites them.
    UndoHistory* history = state.undo;
    PlayView* view = state.view;
    PlayInput* input = state.input;
    state = std::move(*before);
    state.undo = history;
    state.view = view;
    state.input = input;
    state.passChangedNothing = false;
    view->playRestored(state);
}

} // namespace kajuta
