// Costs of the mechanics of play: the attractor scan of every pass, a burning field of
// explosives, a tick with ten shots in flight.
#include "files/pictures.h"
#include "game/screen_view.h"
#include "game/session_input.h"

#include "platform/session.h"
#include "play/attractors.h"
#include "play/shots.h"
#include "screen/graphics.h"

#include <benchmark/benchmark.h>

namespace kajuta {
namespace {

// Play waits on the session's clock, as in the game.
SessionPlayInput sessionInput;

// make bench runs in the game directory, where the picture bank is. Returns the view that
// draws with it.
ScreenPlayView startScreen() {
    resetPlatform();
    openGraphics();
    return ScreenPlayView(readPictureBank());
}

void beginPass(PlayState& state) {
    state.mayMove = true;
    state.scanRight = state.scanLeft = state.scanDown = state.scanUp = true;
}

// The scan of a pass in which nothing pulls: an empty board, every line open to the edge.
void BM_AttractorScanOpenBoard(benchmark::State& state) {
    ScreenPlayView view = startScreen();
    PlayState play;
    play.view = &view;
    play.input = &sessionInput;
    play.playerX = 11;
    play.playerY = 7;
    for (auto _ : state) {
        beginPass(play);
        scanAttractors(play);
        benchmark::DoNotOptimize(play.mayMove);
    }
}
BENCHMARK(BM_AttractorScanOpenBoard);

// A board full of explosives set off in its middle, burnt to the end; one iteration is the
// whole chain (a tick per ring).
void BM_ChainThroughAFullField(benchmark::State& state) {
    ScreenPlayView view = startScreen();
    int ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlayState play;
        play.view = &view;
        play.input = &sessionInput;
        play.playGrid.cells.bytes.fill(Explosive);
        play.playerX = 1;
        play.playerY = 1;
        setCell(1, 1, Empty, play.playGrid);
        play.pendingBlasts.push_back({11, 7});
        state.ResumeTiming();
        while (!play.pendingBlasts.empty()) {
            shotTick(play);
            ++ticks;
        }
    }
    state.counters["ticks"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChainThroughAFullField);

// One tick with ten shots moving over an empty board, bouncing back at the edges by
// firing again.
void BM_TickWithTenShots(benchmark::State& state) {
    ScreenPlayView view = startScreen();
    PlayState play;
    play.view = &view;
    play.input = &sessionInput;
    play.playerX = 11;
    play.playerY = 7;
    for (auto _ : state) {
        for (int slot = 0; slot < ShotSlotCount; ++slot) {
            if (!play.shotSlots[slot].active) {
                fireShot(play, slot % 2 == 0 ? 1 : -1, 0);
            }
        }
        shotTick(play);
    }
}
BENCHMARK(BM_TickWithTenShots);

} // namespace
} // namespace kajuta
