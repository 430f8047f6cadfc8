#pragma once
// The hint of play: the solver looks, from the state in front of the player, for a shortest
// solution within a fixed number of states, and the game shows its next key beside the
// player for two seconds, or says that none was found or that none exists.
//
// Contract:
// - findHint searches on the play code itself, from a copy of the state, on a clock of its
//   own: the game's clock, keys and screen do not move. The budget is a
//   number of states, never a time, so the same state gives the same hint on every machine.
// - showHint finds the hint and shows it while play stands still: the mark of the key
//   (an arrow for a step, an arrow with a ring at its tip for a shot, a ring on the cell a
//   jump lands on) for HintShowMicros of virtual time or until a key is typed (which stays
//   for play), after which every pixel it covered is as before; or a message box, closed
//   by a key, that no solution was found within the budget or that the cabin can no longer
//   be solved.

#include "platform/keyboard.h"
#include "play/play_state.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kajuta {

// States the search may find for one hint: at most 2 s and 200 MB on the machines the
// game is measured on (docs: the solver's time per state).
constexpr std::uint64_t HintStateBudget = 250000;
constexpr std::uint64_t HintShowMicros = 2000000;

enum class HintOutcome { NextKey, NotFound, Unsolvable };

struct Hint {
    HintOutcome outcome = HintOutcome::NotFound;
    KeyPress key; // the next key, for NextKey
    std::uint64_t statesSearched = 0;
};

Hint findHint(const PlayState& state, std::uint64_t stateBudget = HintStateBudget);
void showHint(const PlayState& state, std::uint64_t stateBudget = HintStateBudget);

// The texts of the two boxes, in the selected language.
std::string hintNotFoundText();
std::string hintUnsolvableText();

} // namespace kajuta
