// rate: how hard a cabin is. The shortest solution and the states searched to find it, and the
// share of reachable states that are dead ends: states from which no sequence of keys solves
// the cabin any more.
#include "kajuta_tool_commands.h"
#include "kajuta_tool_common.h"

#include "solver/solver.h"

#include <cstdio>
#include <iostream>

namespace kajuta::tool {

namespace {

// For each state, the expanded states with a move into it: the graph's moves reversed.
struct IncomingMoves {
    std::vector<std::uint32_t> first; // incoming moves of state s: from[first[s] .. first[s + 1])
    std::vector<std::uint32_t> from;
};

IncomingMoves incomingMoves(const StateGraph& graph) {
    const std::size_t count = graph.states;
    IncomingMoves in;
    in.first.assign(count + 1, 0);
    for (std::size_t i = 0; i < graph.expanded.size(); ++i) {
        for (std::uint32_t m = graph.firstMove[i]; m < graph.firstMove[i + 1]; ++m) {
            if (graph.moves[m] != StateGraph::Solved) {
                ++in.first[graph.moves[m] + 1];
            }
        }
    }
    for (std::size_t s = 0; s < count; ++s) {
        in.first[s + 1] += in.first[s];
    }
    in.from.resize(in.first[count]);
    std::vector<std::uint32_t> filled(in.first.begin(), in.first.end() - 1);
    for (std::size_t i = 0; i < graph.expanded.size(); ++i) {
        for (std::uint32_t m = graph.firstMove[i]; m < graph.firstMove[i + 1]; ++m) {
            if (graph.moves[m] != StateGraph::Solved) {
                in.from[filled[graph.moves[m]]++] = graph.expanded[i];
            }
        }
    }
    return in;
}

// The states from which one of `seeds` can be reached by moves of the graph (seeds included).
std::vector<bool> reachingStates(const IncomingMoves& in, const std::vector<bool>& seeds) {
    std::vector<bool> reaching = seeds;
    std::vector<std::uint32_t> todo;
    for (std::uint32_t s = 0; s < seeds.size(); ++s) {
        if (seeds[s]) {
            todo.push_back(s);
        }
    }
    while (!todo.empty()) {
        const std::uint32_t s = todo.back();
        todo.pop_back();
        for (std::uint32_t m = in.first[s]; m < in.first[s + 1]; ++m) {
            if (!reaching[in.from[m]]) {
                reaching[in.from[m]] = true;
                todo.push_back(in.from[m]);
            }
        }
    }
    return reaching;
}

struct DeadEnds {
    std::uint64_t states = 0;
    std::uint64_t surelyDead = 0; // no key sequence from them solves the cabin
    std::uint64_t notAlive = 0;   // no solution from them was found: dead or not yet known
};

// A state is alive when a move from it solves the cabin or leads to a live state. Where the
// limits cut the search, states not expanded may be alive: every state that reaches one of
// them is counted as possibly alive.
DeadEnds countDeadEnds(const StateGraph& graph) {
    std::vector<bool> solving(graph.states, false);
    std::vector<bool> unexpanded(graph.states, true);
    for (std::size_t i = 0; i < graph.expanded.size(); ++i) {
        unexpanded[graph.expanded[i]] = false;
        for (std::uint32_t m = graph.firstMove[i]; m < graph.firstMove[i + 1]; ++m) {
            if (graph.moves[m] == StateGraph::Solved) {
                solving[graph.expanded[i]] = true;
            }
        }
    }
    const IncomingMoves in = incomingMoves(graph);
    const std::vector<bool> alive = reachingStates(in, solving);
    std::vector<bool> open = solving;
    for (std::size_t s = 0; s < graph.states; ++s) {
        open[s] = open[s] || unexpanded[s];
    }
    const std::vector<bool> maybeAlive = reachingStates(in, open);
    DeadEnds dead;
    dead.states = graph.states;
    for (std::size_t s = 0; s < graph.states; ++s) {
        dead.surelyDead += !maybeAlive[s];
        dead.notAlive += !alive[s];
    }
    return dead;
}

std::string percent(std::uint64_t part, std::uint64_t whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%",
                  whole == 0 ? 0.0
                             : 100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

std::string share(std::uint64_t part, std::uint64_t whole) {
    return percent(part, whole) + " (" + std::to_string(part) + ")";
}

std::string rating(const SolveResult& result, const StateGraph& graph) {
    if (graph.states == 0) {
        return "not playable (play ends at its set-up)";
    }
    const DeadEnds dead = countDeadEnds(graph);
    std::string line;
    if (result.outcome == SolveOutcome::Solved) {
        line = std::to_string(result.steps.size()) + " keys, " +
               std::to_string(result.statesSearched) + " states searched to find them";
    } else if (graph.complete) {
        line = "no solution";
    } else {
        line = "no solution within the limits";
    }
    if (graph.complete) {
        return line + "; dead ends " + share(dead.notAlive, dead.states) + " of " +
               std::to_string(dead.states) + " reachable states";
    }
    return line + "; dead ends between " + share(dead.surelyDead, dead.states) + " and " +
           share(dead.notAlive, dead.states) + " of the " + std::to_string(dead.states) +
           " states found (a bound: the limits cut the search)";
}

} // namespace

int rateCommand(const RateOptions& options) {
    const std::string file = absolutePath(options.file);
    const std::optional<LevelSetFile> set = loadLevelSetFile(file);
    if (!set) {
        return ExitUsage;
    }
    const int count = options.number != 0 ? 1 : static_cast<int>(set->contents.grids.size());
    std::vector<CabinGrid> grids;
    for (int i = 0; i < count; ++i) {
        const std::optional<CabinGrid> grid =
            cabinOfSet(*set, options.number != 0 ? options.number : i + 1);
        if (!grid) {
            return ExitUsage;
        }
        grids.push_back(*grid);
    }
    if (!enterGameDirectory(gameDirectory(options.dataDirectory))) {
        return ExitUsage;
    }
    bool allSolved = true;
    for (int i = 0; i < count; ++i) {
        Cabin cabin;
        cabin.cells = grids[static_cast<std::size_t>(i)];
        StateGraph graph;
        const SolveResult result =
            exploreCabin(cabin, {options.maxStates, options.seconds, false}, graph);
        std::cout << "cabin " << (options.number != 0 ? options.number : i + 1) << ": "
                  << rating(result, graph) << std::endl;
        allSolved = allSolved && graph.states != 0 && result.outcome == SolveOutcome::Solved;
    }
    return allSolved ? ExitOk : ExitFailed;
}

} // namespace kajuta::tool
