// The solver: states searched per second, and the time to solve each cabin of the default
// level set. Runs in the game directory (make bench), which holds the pictures and the set.
#include "kajuta_tool_common.h"

#include "model/cabin_text.h"
#include "platform/session.h"
#include "solver/solver.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace kajuta::tool {
namespace {

constexpr std::uint64_t DefaultSetStateLimit = 1000000;
constexpr double DefaultSetSecondsLimit = 60;

// An open room with two pipe pieces and a vial: the search runs until its state limit.
Cabin openRoom() {
    std::string text = "cabin room\n";
    for (int y = 1; y <= BoardRows; ++y) {
        std::string row(BoardColumns, '.');
        if (y == 1 || y == BoardRows) {
            row.assign(BoardColumns, '#');
        }
        row.front() = row.back() = '#';
        text += row + "\n";
    }
    CabinTextResult parsed = parseCabinText(text);
    Cabin cabin;
    cabin.cells = parsed.cabins.at(0).grid;
    cabin.cells.bytes[static_cast<std::size_t>(gridOffset(3, 3))] = Source;
    cabin.cells.bytes[static_cast<std::size_t>(gridOffset(20, 12))] = Exit;
    cabin.cells.bytes[static_cast<std::size_t>(gridOffset(8, 6))] = PipeH;
    cabin.cells.bytes[static_cast<std::size_t>(gridOffset(12, 8))] = PipeV;
    cabin.cells.bytes[static_cast<std::size_t>(gridOffset(16, 4))] = Vial;
    cabin.cells.bytes[static_cast<std::size_t>(gridOffset(10, 10))] = Start;
    return cabin;
}

void BM_SolverStatesPerSecond(benchmark::State& state) {
    resetPlatform();
    const Cabin cabin = openRoom();
    std::uint64_t states = 0;
    for (auto _ : state) {
        const SolveResult result =
            solveCabin(cabin, {static_cast<std::uint64_t>(state.range(0)), 600});
        states += result.statesSearched;
    }
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolverStatesPerSecond)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same room searched to a million states on 1, 2, 4 and 8 threads: compare the times as
// ratios within one run (the results are the same on any number).
// Solves the cabin on state.range(0) threads, up to `maxStates`, and counts the states a second.
void solveOnThreads(benchmark::State& state, const Cabin& cabin, std::uint64_t maxStates) {
    SolveLimits limits{maxStates, 600};
    limits.threads = static_cast<unsigned>(state.range(0));
    std::uint64_t states = 0;
    for (auto _ : state) {
        states += solveCabin(cabin, limits).statesSearched;
    }
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}

void BM_SolverThreads(benchmark::State& state) {
    resetPlatform();
    solveOnThreads(state, openRoom(), 1000000);
}
BENCHMARK(BM_SolverThreads)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The largest state space the shipped sets have held (Tarcze, kept as text in bench/cabins),
// solved on 1 and on 8 threads: the ratio of the two times is the threads' gain on the largest
// search. One iteration each: a search takes seconds.
void BM_SolverThreadsLargestCabin(benchmark::State& state) {
    resetPlatform();
    std::ifstream file(std::string(KAJUTA_SOURCE_DIR) + "/bench/cabins/tarcze.txt");
    std::stringstream text;
    text << file.rdbuf();
    const CabinTextResult parsed = parseCabinText(text.str());
    if (parsed.error || parsed.cabins.size() != 1) {
        state.SkipWithError("bench/cabins/tarcze.txt does not hold one cabin");
        return;
    }
    Cabin cabin;
    cabin.cells = parsed.cabins.front().grid;
    solveOnThreads(state, cabin, 50000000);
}
BENCHMARK(BM_SolverThreadsLargestCabin)
    ->Arg(1)
    ->Arg(8)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Each cabin of the default level set, solved once, breadth-first (fewest keys) and best-first.
void solveDefaultSetCabin(benchmark::State& state, CabinGrid grid, bool bestFirst) {
    resetPlatform();
    Cabin cabin;
    cabin.cells = grid;
    SolveResult result;
    for (auto _ : state) {
        result = solveCabin(cabin, {DefaultSetStateLimit, DefaultSetSecondsLimit, bestFirst});
    }
    state.counters["solved"] = result.outcome == SolveOutcome::Solved ? 1 : 0;
    state.counters["keys"] = static_cast<double>(result.steps.size());
    state.counters["states"] = static_cast<double>(result.statesSearched);
}

// One benchmark per cabin of the set in the game directory, registered before main runs.
const bool DefaultSetRegistered = [] {
    const std::optional<LevelSetFile> set = loadLevelSetFile("DANE/morvi.gra");
    if (!set) {
        return false;
    }
    for (int i = 1; i <= set->contents.count; ++i) {
        const CabinGrid grid = set->contents.grids[static_cast<std::size_t>(i - 1)];
        for (const bool bestFirst : {true, false}) {
            const std::string name = std::string("BM_SolveDefaultSetCabin/") + std::to_string(i) +
                                     (bestFirst ? "/best-first" : "/breadth-first");
            benchmark::RegisterBenchmark(name.c_str(), solveDefaultSetCabin, grid, bestFirst)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
} // namespace kajuta::tool
