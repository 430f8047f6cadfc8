// Passes per second of the headless play loop on a busy cabin: long attractor scans, shots in
// flight, a chain of explosions burning through a field of explosives, a pipe traced at
// every key.
#include "files/pictures.h"
#include "game/screen_view.h"
#include "game/session_input.h"
#include "model/cabin_text.h"

#include "platform/session.h"
#include "play/play_loop.h"
#include "screen/graphics.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace kajuta {
namespace {

// Play waits on the session's clock, as in the game.
SessionPlayInput sessionInput;

// The player stands in the middle with clear lines to attractors that do not pull it; the
// explosives on the left go off in a chain when the first shot reaches them.
constexpr const char* BusyCabin = "cabin busy\n"
                                  "XXXXXXXX..v...........\n"
                                  "XXXXXXXX..............\n"
                                  "XXXXXXXX...S--------E.\n"
                                  "XXXXXXXX..............\n"
                                  "XXXXXXXX..............\n"
                                  "XXXXXXXX..............\n"
                                  "XXXXXXXX..@..........<\n"
                                  "XXXXXXXX..............\n"
                                  "XXXXXXXX..............\n"
                                  "XXXXXXXX..............\n"
                                  "XXXXXXXX..............\n"
                                  "XXXXXXXX..............\n"
                                  "XXXXXXXX..............\n"
                                  "XXXXXXXX..^...........\n";

constexpr int PassesPerPlay = 512;
constexpr int PassesPerKey = 4;
const KeyPress ShotKeys[] = {{'a', 0}, {'w', 0}, {'s', 0}, {'d', 0}};

Cabin busyCabin() {
    const CabinTextResult parsed = parseCabinText(BusyCabin);
    if (parsed.error || parsed.cabins.empty()) {
        std::fprintf(stderr, "the busy cabin does not parse: %s\n",
                     parsed.error.value_or("no cabin").c_str());
        std::abort();
    }
    Cabin cabin;
    cabin.cells = parsed.cabins.front().grid;
    return cabin;
}

void BM_PlayPassesOnABusyCabin(benchmark::State& state) {
    resetPlatform();
    openGraphics();
    ScreenPlayView view(readPictureBank());
    const Cabin cabin = busyCabin();
    std::int64_t passes = 0;
    std::int64_t blastsSeen = 0;
    for (auto _ : state) {
        PlayState play = setUpPlay(cabin, true, view, sessionInput);
        for (int pass = 0; pass < PassesPerPlay; ++pass) {
            std::optional<KeyPress> key;
            if (pass % PassesPerKey == 0) {
                key = ShotKeys[(pass / PassesPerKey) % 4];
            }
            runPass(play, key);
            blastsSeen += static_cast<std::int64_t>(play.pendingBlasts.size());
        }
        passes += PassesPerPlay;
        benchmark::DoNotOptimize(play);
    }
    state.SetItemsProcessed(passes);
    state.counters["blastsPerPlay"] =
        static_cast<double>(blastsSeen) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayPassesOnABusyCabin)->Unit(benchmark::kMillisecond);

// The same loop on a quiet cabin: no shots, no blasts, one key in four passes.
void BM_PlayPassesOnAQuietCabin(benchmark::State& state) {
    resetPlatform();
    openGraphics();
    ScreenPlayView view(readPictureBank());
    Cabin cabin;
    setCell(11, 7, Start, cabin);
    std::int64_t passes = 0;
    for (auto _ : state) {
        PlayState play = setUpPlay(cabin, true, view, sessionInput);
        for (int pass = 0; pass < PassesPerPlay; ++pass) {
            std::optional<KeyPress> key;
            if (pass % PassesPerKey == 0) {
                key = KeyPress{'x', 0};
            }
            runPass(play, key);
        }
        passes += PassesPerPlay;
        benchmark::DoNotOptimize(play);
    }
    state.SetItemsProcessed(passes);
}
BENCHMARK(BM_PlayPassesOnAQuietCabin)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kajuta
