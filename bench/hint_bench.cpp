// The hint's budget: for every cabin of the two shipped level sets, the hint from the cabin's
// set-up and from ten states in mid-play (random keys from a fixed seed), with the time each
// took. The counters say how many got a hint (a next key, or "can no longer be solved")
// within 2 s, and the time per state searched.
#include "kajuta_tool_common.h"

#include "files/pictures.h"
#include "game/hint.h"
#include "platform/session.h"
#include "play/play_input.h"
#include "play/play_loop.h"
#include "solver/solver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace kajuta::tool {
namespace {

constexpr int MidPlayStates = 10;
constexpr int MostRandomKeys = 40;
constexpr int PassesAfterAKey = 400; // 200 ms: pulls, shots and blasts end
constexpr double HintSeconds = 2;

// The state after a number of random keys of the search, each followed by quiet passes; a
// key that would end play is not played.
PlayState midPlayState(const Cabin& cabin, std::mt19937& random, QuietPlayView& view,
                       OwnClockInput& input) {
    PlayState state = setUpPlay(cabin, false, view, input);
    const std::vector<KeyPress>& keys = searchKeys();
    const int count = std::uniform_int_distribution<int>(1, MostRandomKeys)(random);
    for (int i = 0; i < count; ++i) {
        PlayState next = state;
        runPass(next, keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)]);
        for (int pass = 0; pass < PassesAfterAKey && !next.done; ++pass) {
            runPass(next, std::nullopt);
        }
        if (!next.done) {
            state = std::move(next);
        }
    }
    return state;
}

void hintsOfSet(benchmark::State& benchState, const std::string& file) {
    resetPlatform();
    const std::optional<LevelSetFile> set = loadLevelSetFile(file);
    if (!set) {
        benchState.SkipWithError("no level set");
        return;
    }
    std::mt19937 random(20261225);
    int setUpWithin = 0;
    int midPlayWithin = 0;
    int midPlayTried = 0;
    double slowest = 0;
    double seconds = 0;
    std::uint64_t states = 0;
    for (auto _ : benchState) {
        for (int i = 0; i < set->contents.count; ++i) {
            Cabin cabin;
            cabin.cells = set->contents.grids[static_cast<std::size_t>(i)];
            QuietPlayView view;
            OwnClockInput input;
            for (int k = 0; k <= MidPlayStates; ++k) {
                const PlayState state = k == 0 ? setUpPlay(cabin, false, view, input)
                                               : midPlayState(cabin, random, view, input);
                const auto started = std::chrono::steady_clock::now();
                const Hint hint = findHint(state);
                const double took =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                        .count();
                const bool within = hint.outcome != HintOutcome::NotFound && took <= HintSeconds;
                (k == 0 ? setUpWithin : midPlayWithin) += within ? 1 : 0;
                midPlayTried += k == 0 ? 0 : 1;
                slowest = std::max(slowest, took);
                seconds += took;
                states += hint.statesSearched;
            }
        }
    }
    benchState.counters["cabins"] = set->contents.count;
    benchState.counters["set-up hinted"] = setUpWithin;
    benchState.counters["mid-play hinted"] = midPlayWithin;
    benchState.counters["mid-play tried"] = midPlayTried;
    benchState.counters["slowest s"] = slowest;
    benchState.counters["us/state"] = states > 0 ? seconds * 1e6 / static_cast<double>(states) : 0;
}

BENCHMARK_CAPTURE(hintsOfSet, morvi, std::string("DANE/morvi.gra"))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(hintsOfSet, mistrz, std::string("DANE/mistrz.gra"))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace kajuta::tool
