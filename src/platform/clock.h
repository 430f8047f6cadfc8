#pragma once
// Virtual time: the game runs at the same speed on every machine and replays exactly.
//
// Contract:
// - The platform keeps a clock in microseconds of virtual time, 0 at start.
// - delayMs(n) advances it by n ms. The unpaced loops advance it by fixed steps: one pass
//   of the play loop and one poll of a waiting loop by PassStepMicros, one frame of the
//   title by FlameFrameMicros.
// - In the window the program sleeps until real time (scaled by --speed) reaches the
//   clock; headless the clock never waits for real time.
// - Keys become visible to the game only when the clock advances or inside a blocking
//   read; every advance may therefore end a headless run (RunFinished).

#include <cstdint>

namespace kajuta {

constexpr std::uint64_t PassStepMicros = 500;
constexpr std::uint64_t PollStepMicros = 500;
constexpr std::uint64_t FlameFrameMicros = 1000000 / 70;

void delayMs(unsigned milliseconds);
void advanceClock(std::uint64_t micros);
std::uint64_t clockMicros();

} // namespace kajuta
