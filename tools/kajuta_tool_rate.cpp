// rate: how hard a cabin is. The shortest solution and the states searched to find it, and the
// share of reachable states that are dead ends: states from which no sequence of keys solves
// the cabin any more.
#include "kajuta_tool_commands.h"
#include "kajuta_tool_common.h"
#include "kajuta_tool_measures.h"

#include "solver/solver.h"

#include <cstdio>
#include <iostream>

namespace kajuta::tool {

namespace {

// A whole of 0 gives "0.0 %" instead of a division by zero; 1 of 8 gives "12.5 %".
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

std::string keyKindsText(const KeyKinds& keys) {
    return std::to_string(keys.walking) + " walking, " + std::to_string(keys.pushes) + " pushes, " +
           std::to_string(keys.shots) + " shots, " + std::to_string(keys.jumps) + " jumps";
}

// What a player meets on the way: given for a solved cabin whose whole space was searched.
std::string decisionsText(const CabinMeasures& measures) {
    // The share is taken of the live states, not of all states: a state that is already lost has
    // nothing left to lose.
    return "; risky decisions " + std::to_string(measures.riskyDecisions) + ", blunders " +
           std::to_string(measures.blunders) + ", live states with a losing move " +
           share(measures.liveWithLosingMove, measures.liveStates);
}

std::string rating(const SolveResult& result, const CabinMeasures& measures) {
    // An empty graph has no start state, so this comes before the texts that would report shares
    // of 0 states.
    if (measures.states == 0) {
        return "not playable (play ends at its set-up)";
    }
    std::string line;
    const bool solved = result.outcome == SolveOutcome::Solved;
    if (solved) {
        line = std::to_string(result.steps.size()) + " keys, " +
               std::to_string(result.statesSearched) + " states searched to find them";
    } else if (measures.complete) {
        line = "no solution";
    } else {
        line = "no solution within the limits";
    }
    // With the whole space searched nothing is left unexpanded, so notAlive and surelyDead agree
    // and one figure is exact. After a cut search they are the two ends of a range: of 1000 states
    // with 200 surely dead and 700 not known alive, it reads "between 20.0 % (200) and 70.0 %
    // (700)".
    if (measures.complete) {
        line += "; dead ends " + share(measures.notAlive, measures.states) + " of " +
                std::to_string(measures.states) + " reachable states";
    } else {
        line += "; dead ends between " + share(measures.surelyDead, measures.states) + " and " +
                share(measures.notAlive, measures.states) + " of the " +
                std::to_string(measures.states) +
                " states found (a bound: the limits cut the search)";
    }
    if (!solved) {
        return line;
    }
    line += "; keys " + keyKindsText(measures.keys);
    // The decision figures are measured just for a complete graph; printing them otherwise would
    // show zeros that look like results.
    if (measures.complete) {
        line += decisionsText(measures);
    }
    return line + "; plan " + std::to_string(measures.planLength) + " (" + measures.plan + ")";
}

// The name is written without escaping, so it must be plain text, as the literals passed here are.
std::string jsonField(const std::string& name, std::uint64_t value) {
    return "\"" + name + "\": " + std::to_string(value);
}

// The cabin's figures as one JSON object; the figures that need a solution, or the whole
// space, are null without them.
std::string ratingJson(int number, const SolveResult& result, const CabinMeasures& measures) {
    const bool solved = result.outcome == SolveOutcome::Solved;
    // Mirrors the condition under which measureCabin fills in the risky decisions and blunders.
    const bool decided = solved && measures.complete;
    // null keeps "not measured" apart from a measured 0. The value is evaluated even when it is
    // not known, which is harmless because unmeasured figures hold their default 0.
    auto maybe = [](bool known, const std::string& name, std::uint64_t value) {
        return known ? jsonField(name, value) : "\"" + name + "\": null";
    };
    std::string json = "{" + jsonField("cabin", static_cast<std::uint64_t>(number)) +
                       ", \"solved\": " + (solved ? "true" : "false") +
                       ", \"complete\": " + (measures.complete ? "true" : "false") + ", " +
                       jsonField("states", measures.states) + ", " +
                       jsonField("dead", measures.notAlive) + ", " +
                       jsonField("surely_dead", measures.surelyDead) + ", " +
                       maybe(solved, "keys", result.steps.size()) + ", " +
                       maybe(solved, "states_searched", result.statesSearched) + ", ";
    // The live-state figures depend on completeness alone, so a fully searched cabin without a
    // solution reports 0 live states, not null. The plan can be quoted as it is, since its symbols
    // are letters only.
    json += maybe(solved, "walking", static_cast<std::uint64_t>(measures.keys.walking)) + ", " +
            maybe(solved, "pushes", static_cast<std::uint64_t>(measures.keys.pushes)) + ", " +
            maybe(solved, "shots", static_cast<std::uint64_t>(measures.keys.shots)) + ", " +
            maybe(solved, "jumps", static_cast<std::uint64_t>(measures.keys.jumps)) + ", " +
            maybe(decided, "risky_decisions", static_cast<std::uint64_t>(measures.riskyDecisions)) +
            ", " + maybe(decided, "blunders", static_cast<std::uint64_t>(measures.blunders)) +
            ", " + maybe(measures.complete, "live_states", measures.liveStates) + ", " +
            maybe(measures.complete, "live_with_losing_move", measures.liveWithLosingMove) + ", " +
            maybe(solved, "plan_length", static_cast<std::uint64_t>(measures.planLength)) +
            ", \"plan\": " + (solved ? "\"" + measures.plan + "\"" : "null") + "}";
    return json;
}

} // namespace

int rateCommand(const RateOptions& options) {
    // The path is made absolute and the set read while the working directory is still the
    // caller's; enterGameDirectory changes it for the rest of the run.
    const std::string file = absolutePath(options.file);
    const std::optional<LevelSetFile> set = loadLevelSetFile(file);
    if (!set) {
        return ExitUsage;
    }
    const int count = options.number != 0 ? 1 : static_cast<int>(set->contents.grids.size());
    std::vector<CabinGrid> grids;
    // All grids are fetched before any cabin is explored, so a wrong number ends the command with
    // ExitUsage before any rating is printed.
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
        // Cabin and graph are made afresh in each round, so nothing of one cabin's search reaches
        // the next.
        Cabin cabin;
        cabin.cells = grids[static_cast<std::size_t>(i)];
        StateGraph graph;
        const SolveResult result = exploreCabin(
            cabin, {options.maxStates, options.seconds, false, true, options.threads}, graph);
        const CabinMeasures measures = measureCabin(cabin, result, graph);
        const int number = options.number != 0 ? options.number : i + 1;
        if (options.json) {
            // The array is written piece by piece: the first cabin opens it, the last closes it,
            // and each is flushed as soon as it is rated. For two cabins the output is "[{...}",
            // then ",", a new line and " {...}]". Until the last cabin is done the text is not yet
            // valid JSON.
            std::cout << (i == 0 ? "[" : ",\n ") << ratingJson(number, result, measures)
                      << (i + 1 == count ? "]\n" : "") << std::flush;
        } else {
            std::cout << "cabin " << number << ": " << rating(result, measures) << std::endl;
        }
        // One cabin that is unplayable or has no solution found settles the exit code, but the
        // loop goes on so that the remaining cabins are still rated.
        allSolved = allSolved && graph.states != 0 && result.outcome == SolveOutcome::Solved;
    }
    return allSolved ? ExitOk : ExitFailed;
}

} // namespace kajuta::tool
