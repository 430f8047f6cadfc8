// Costs of the title screen: one flame frame against the 1/70 s it stands for.
#include "intro/title.h"
#include "platform/clock.h"
#include "platform/session.h"
#include "screen/vga256.h"

#include <benchmark/benchmark.h>

namespace kajuta {
namespace {

// Video memory as the title leaves it after a second of flame over a marked band.
void prepareBurningScreen() {
    resetPlatform();
    setVideoMode(0x13);
    setTitlePalette();
    for (std::size_t o = 38400; o < 47360; ++o) {
        videoMemory()[o] = PixelMark;
    }
    for (int frame = 0; frame < 70; ++frame) {
        seedFlame();
        flameStep();
    }
}

void BM_FlameStep(benchmark::State& state) {
    prepareBurningScreen();
    for (auto _ : state) {
        flameStep();
        benchmark::DoNotOptimize(videoMemory().data());
    }
    state.counters["pixels_per_s"] =
        benchmark::Counter(static_cast<double>(FlameEndOffset - FlameFirstOffset) *
                               static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FlameStep);

// A whole frame's work: the 320 seed pixels and the flame step.
void BM_TitleFrame(benchmark::State& state) {
    prepareBurningScreen();
    for (auto _ : state) {
        seedFlame();
        flameStep();
        benchmark::DoNotOptimize(videoMemory().data());
    }
    state.counters["times_faster_than_70_fps"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / (1e6 / static_cast<double>(FlameFrameMicros)),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TitleFrame);

} // namespace
} // namespace kajuta
