#pragma once
// The solver: a breadth-first search over the settled states of a cabin, driving the game's
// own play code (setUpPlay and runPass), so that it plays by exactly the game's rules.
//
// The unit of search is one key and everything it sets in motion: the pass that handles the
// key, then passes without a key until no shot flies, no blast is pending and the player has
// stopped being pulled. A state is the play grid, the player's cell and the vials collected.
// Each key is handled in the pass right after a tick, the slowest case for the shots and
// blasts it starts, so the virtual time measured until the state settles is the longest wait
// the key can need in the game, whatever the phase of the tick there.

#include "model/cabin.h"
#include "platform/keyboard.h"
#include "play/play_state.h"
#include "solver/move_table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kajuta {

struct SolveLimits {
    std::uint64_t maxStates = 1000000;
    double seconds = 60;
    // Expand the most promising states first: finds solutions of large cabins fast, but not
    // always the shortest one.
    bool bestFirst = false;
    // Jump over the passes in which nothing can change while shots fly (skipIdlePasses):
    // the same result, found faster.
    bool skipIdlePasses = true;
    // Threads of the breadth-first search (0: one per core). The states found, their order
    // and the solution are the same with any number.
    unsigned threads = 0;
    // Breadth-first only: look for solutions of at most this many keys (0: of any length).
    // The search stops before the states that many keys away; a cabin without so short a
    // solution ends with NoSolution, and an explored graph is not complete.
    std::uint32_t maxKeys = 0;
};

struct SolutionStep {
    KeyPress key;
    std::uint64_t settleMicros = 0; // virtual time from the key until its state settled
};

enum class SolveOutcome { Solved, NoSolution, LimitReached };

struct SolveResult {
    SolveOutcome outcome = SolveOutcome::NoSolution;
    std::vector<SolutionStep> steps;
    std::uint64_t setUpSettleMicros = 0; // the pulls before the first key
    std::uint64_t statesSearched = 0;
    double seconds = 0;
};

// The keys the search tries, in this order.
const std::vector<KeyPress>& searchKeys();

// Searches for a shortest key sequence that solves the cabin. Plays through a view that
// draws nothing and with a clock of its own: needs neither the picture bank nor a screen,
// and changes no global.
SolveResult solveCabin(const Cabin& cabin, const SolveLimits& limits);
// As solveCabin, from a state of play under way (a copy of it: shots in flight and pulls
// first run until they settle, as after a key). The state's view and input are not used.
SolveResult solveFromState(const PlayState& state, const SolveLimits& limits);

// Every move of a breadth-first search that went on past the first solution. States are
// numbered in the order found, the start state 0, and expanded in that order.
struct StateGraph {
    static constexpr std::uint32_t Solved = MoveTable::Solved; // a move that solves the cabin
    static constexpr std::uint32_t Ended = MoveTable::Ended;   // a move that ends play unsolved

    std::uint64_t states = 0;   // states found
    std::uint64_t expanded = 0; // states 0 .. expanded - 1 were expanded
    bool complete = false;      // every state found was expanded: the whole reachable space
    // The keys tried from every state (indices into searchKeys()), in order.
    std::vector<std::uint8_t> keys;
    // Where key j leads from expanded state s: move(s, j).
    MoveTable moves;

    std::uint32_t move(std::uint64_t state, std::size_t key) const {
        return moves.move(state, key);
    }
};

// The state after the cabin's set-up and its pulls, as the search starts from it.
PlayState settledSetUp(const Cabin& cabin);
// Plays one key from a settled state as the search does, until the state settles again
// (`done` set when the key ended play). The states' view and input are not used.
PlayState afterKey(const PlayState& settled, const KeyPress& key);

// The breadth-first search of solveCabin (the same states in the same order, so the same
// shortest solution and states searched), carried on over the whole reachable state space
// until it is exhausted or the limits cut it; `graph` receives every move.
SolveResult exploreCabin(const Cabin& cabin, const SolveLimits& limits, StateGraph& graph);

} // namespace kajuta
