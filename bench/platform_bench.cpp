// Costs of the platform layer and of a headless run of the menu.
#include "editor/editor.h"
#include "game/menu.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/session.h"
#include "screen/graphics.h"

#include <benchmark/benchmark.h>

namespace kajuta {
namespace {

void BM_PutPictureCopy(benchmark::State& state) {
    resetPlatform();
    openGraphics();
    PictureBlock block;
    grabPicture(0, 0, 19, 19, block);
    int x = 0;
    for (auto _ : state) {
        putPicture(180 + x, 20, block, state.range(0) == 0 ? DrawMode::Copy : DrawMode::Xor);
        x = (x + 20) % 440;
    }
}
BENCHMARK(BM_PutPictureCopy)->Arg(0)->Arg(1);

void BM_DrawText(benchmark::State& state) {
    resetPlatform();
    openGraphics();
    setTextStyle(1, 0, 3);
    for (auto _ : state) {
        drawText(161, 330, "KAJUTA :");
    }
}
BENCHMARK(BM_DrawText);

// The whole program, headless, from the title with the scripted keys until the run ends;
// counts the virtual time run per real second.
void runHeadless(benchmark::State& state, const std::vector<ScriptKey>& script,
                 std::uint64_t lingerMs) {
    std::uint64_t virtualMicros = 0;
    for (auto _ : state) {
        resetPlatform();
        setScriptedKeys(script, lingerMs);
        try {
            runProgram(runEditor);
        } catch (const RunFinished&) {
        }
        virtualMicros += clockMicros();
    }
    state.counters["virtual_s_per_real_s"] =
        benchmark::Counter(static_cast<double>(virtualMicros) / 1e6, benchmark::Counter::kIsRate);
}

// A menu session: the bar moves every 50 ms of virtual time for ten minutes.
void BM_HeadlessMenuVirtualTime(benchmark::State& state) {
    std::vector<ScriptKey> script{{0, KeyPress{13, 0}}}; // Enter leaves the title
    for (int i = 0; i < 12000; ++i) {
        script.push_back({static_cast<std::uint64_t>(i) * 50000,
                          KeyPress{0, i % 8 < 4 ? std::uint8_t{80} : std::uint8_t{72}}});
    }
    runHeadless(state, script, 0);
}
BENCHMARK(BM_HeadlessMenuVirtualTime)->Unit(benchmark::kMillisecond);

// Ten minutes in the first cabin of the default set with no key: the passes of the play
// loop alone. Runs in the game directory (make bench).
void BM_HeadlessQuietCabinTenMinutes(benchmark::State& state) {
    constexpr std::uint64_t TenMinutesMs = 600000;
    // Enter leaves the title, Enter runs "Start".
    runHeadless(state, {{0, KeyPress{13, 0}}, {0, KeyPress{13, 0}}}, TenMinutesMs);
}
BENCHMARK(BM_HeadlessQuietCabinTenMinutes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kajuta
