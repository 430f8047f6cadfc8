#pragma once
// What a cabin asks of a player, measured on its whole state graph and its shortest solution
// (docs/levels.md defines each figure).

#include "model/cabin.h"
#include "solver/solver.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kajuta::tool {

// The keys of a solution by what they do: arrows that push nothing, arrows that push a piece,
// shots and teleport jumps.
struct KeyKinds {
    int walking = 0;
    int pushes = 0;
    int shots = 0;
    int jumps = 0;
};

struct CabinMeasures {
    std::uint64_t states = 0;
    bool complete = false; // the graph is the whole reachable space
    // States from which no solution was found (dead, or not known to be alive where the
    // limits cut the search), and those that surely reach none.
    std::uint64_t notAlive = 0;
    std::uint64_t surelyDead = 0;

    // Of the shortest solution, when there is one.
    KeyKinds keys;
    std::string plan; // pushes, shots and jumps, each walking run as one symbol
    int planLength = 0;
    // Of a complete graph with a solution.
    int riskyDecisions = 0;
    int blunders = 0;
    std::uint64_t liveStates = 0;
    std::uint64_t liveWithLosingMove = 0;
};

// The symbols of a plan: a walking run, a push or a shot in each direction, a jump.
constexpr char WalkSymbol = 'w';
constexpr char JumpSymbol = 'J';

// The number of phrases of the Lempel-Ziv (1976) parse of `text`: each phrase is the longest
// piece that already starts earlier in the text, plus one symbol more (the last phrase may end
// with the text). A repeated run of symbols is one phrase.
int lempelZivPhrases(std::string_view text);

// The keys of a solution by kind, and its plan.
KeyKinds keyKinds(const Cabin& cabin, const std::vector<SolutionStep>& steps, std::string& plan);

// What the shortest solution does that only some cabins ask for.
struct SolutionFeatures {
    // An arrow pushed a piece or collected a vial and the player stayed where it was: an
    // attractor held it.
    bool pushWhileHeld = false;
    bool pushedExplosive = false;  // an arrow pushed an explosive
    bool aimedExplosive = false;   // an explosive that was pushed is later set off
    bool shotFromTeleport = false; // a shot fired by a player standing on a teleport
};
SolutionFeatures solutionFeatures(const Cabin& cabin, const std::vector<SolutionStep>& steps);

// Every measure of the cabin from its exploration (exploreCabin's result and graph).
CabinMeasures measureCabin(const Cabin& cabin, const SolveResult& result, const StateGraph& graph);

} // namespace kajuta::tool
