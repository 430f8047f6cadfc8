// solve: a shortest solution of a cabin, proven in the real game before it is reported.
#include "kajuta_tool_commands.h"
#include "kajuta_tool_common.h"
#include "kajuta_tool_game.h"

#include "controls/keyscript.h"
#include "game/screen_layout.h"
#include "solver/solver.h"

#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace kajuta::tool {

namespace {

// The delay of one cell, in milliseconds, times the cells of the grid, in microseconds. Widening
// the first factor keeps the whole product in 64 bits.
constexpr std::uint64_t SpiralWipeMicros = std::uint64_t{GridBytes} * SpiralCellDelayMs * 1000;
constexpr std::uint64_t CabinStartMarginMicros = 100000;
constexpr std::uint64_t KeyMarginMicros = 2000;

// Key scripts count whole milliseconds, and rounding down could send a key before the board has
// settled. 1000 gives 1, and 1001 gives 2.
std::uint64_t millisRoundedUp(std::uint64_t micros) {
    return (micros + 999) / 1000;
}

// The solution as a key script fragment: each key on its own "+D" line, D milliseconds after
// the one before, at least `paceMs` and at least the settle time of the key before. The first
// key waits for the spiral wipe that opens every cabin after the first, and for the pulls of
// the set-up.
std::string solutionScript(const SolveResult& result, unsigned paceMs, const std::string& title) {
    std::string script = "# " + title + "\n";
    script += "# " + std::to_string(result.steps.size()) +
              " keys; the first waits for the spiral wipe that opens a cabin\n";
    // Only the first key gets this long wait. It also covers cabin 1, so the same fragment works
    // wherever the cabin stands in a set.
    std::uint64_t wait =
        millisRoundedUp(SpiralWipeMicros + CabinStartMarginMicros + result.setUpSettleMicros);
    for (const SolutionStep& step : result.steps) {
        script += "+" + std::to_string(wait) + " " + keyScriptWord(step.key) + "\n";
        // Worked out after the key's line is written, because it is the wait before the next key.
        // With a pace of 50, a settle time of 60500 gives 62500 microseconds, so 63 ms; a settle
        // time of 10000 gives 12 ms, and the pace of 50 wins.
        wait =
            std::max<std::uint64_t>(paceMs, millisRoundedUp(step.settleMicros + KeyMarginMicros));
    }
    return script;
}

std::string keyWords(const SolveResult& result) {
    std::string words;
    for (const SolutionStep& step : result.steps) {
        words += (words.empty() ? "" : " ") + keyScriptWord(step.key);
    }
    return words;
}

// An existing file at the path is replaced without asking, unlike importCommand, which wants
// --force.
bool writeScript(const std::string& path, const std::string& script) {
    std::string reason;
    if (writeHostFile(path, Bytes(script.begin(), script.end()), &reason, FileReplacing::Allowed,
                      StreamTargets::WrittenInto) != WriteStatus::Written) {
        std::cerr << path << ": cannot write the key script: " << reason << "\n";
        return false;
    }
    return true;
}

// Plays the cabin alone in the real game with the solution.
bool gameAccepts(const CabinGrid& grid, const std::string& script, const GameOptions& game) {
    // The order of the chain matters: the harness must be ready before cabins are installed, and
    // they must be installed before play. With one cabin, success means the game stands at the
    // sentinel cabin that installCabins adds behind it.
    GameHarness harness(game);
    return harness.ready() && harness.installCabins({grid}) &&
           harness.reachesCabinAfter({script}, 1);
}

std::string limitsInWords(const SolveOptions& options) {
    std::ostringstream words;
    words << options.maxStates << " states or " << options.seconds << " s";
    return words.str();
}

// Expects an outcome other than Solved. Any outcome but LimitReached is reported as proof that the
// cabin has no solution, so a new kind of outcome would need its own branch here.
void reportNoSolution(const SolveOptions& options, const SolveResult& result) {
    std::cout << "cabin " << options.number << ": no solution found (" << result.statesSearched
              << " states searched, " << result.seconds << " s, ";
    if (result.outcome != SolveOutcome::LimitReached) {
        std::cout << "every reachable state searched: the cabin cannot be solved)\n";
        return;
    }
    std::cout << "the search stopped at its limit of " << limitsInWords(options) << ")\n";
    if (!options.bestFirst) {
        std::cout << "breadth-first stopped at a limit: --best-first may find a solution "
                     "(not always the shortest), or raise --max-states and --seconds\n";
    } else {
        std::cout << "raise --max-states and --seconds to search further\n";
    }
}

} // namespace

// The limits come from the options passed in, so the help text follows a change of the defaults by
// itself.
std::string solveLimitsText(const SolveOptions& defaults) {
    return "The search is breadth-first (fewest keys first) unless --best-first is given, and "
           "stops at " +
           limitsInWords(defaults) +
           " by default, whichever comes first. When breadth-first stops at a limit, "
           "--best-first may still find a solution.";
}

int solveCommand(const SolveOptions& options) {
    const std::string file = absolutePath(options.file);
    const std::string out = absolutePath(options.out);
    const std::optional<LevelSetFile> set = loadLevelSetFile(file);
    if (!set) {
        return ExitUsage;
    }
    const std::optional<CabinGrid> grid = cabinOfSet(*set, options.number);
    // The game directory is entered even without the game check. That check needs it, because
    // movedOnScreen reads the picture bank from the current directory.
    if (!grid || !enterGameDirectory(gameDirectory(options.game.dataDirectory))) {
        return ExitUsage;
    }
    Cabin cabin;
    cabin.cells = *grid;
    const SolveResult result = solveCabin(
        cabin, {options.maxStates, options.seconds, options.bestFirst, true, options.threads});
    // These settings stay on the stream and shape the seconds in both the solved and the unsolved
    // report.
    std::cout << std::fixed << std::setprecision(2);
    if (result.outcome != SolveOutcome::Solved) {
        reportNoSolution(options, result);
        return ExitFailed;
    }
    std::cout << "cabin " << options.number << ": solved in " << result.steps.size() << " keys ("
              << result.statesSearched << " states searched, " << result.seconds << " s"
              << (options.bestFirst ? ", best-first: perhaps not the shortest" : "") << ")\n"
              << keyWords(result) << "\n";
    const std::string script = solutionScript(
        result, options.paceMs, "cabin " + std::to_string(options.number) + " of " + options.file);
    // The keys are printed and the script is written before the game check, so both are still at
    // hand when the game turns the solution down.
    if (!out.empty() && !writeScript(out, script)) {
        return ExitUsage;
    }
    if (!options.verifyInGame) {
        return ExitOk;
    }
    // A refusal here means that solver and game disagree about the rules. It has its own exit
    // code, apart from ExitFailed for a cabin without a solution found.
    if (!gameAccepts(*grid, script, options.game)) {
        std::cout << "BUG: the game does not solve cabin " << options.number
                  << " with this solution\n";
        return ExitBug;
    }
    std::cout << "the game solves the cabin with it\n";
    return ExitOk;
}

} // namespace kajuta::tool
