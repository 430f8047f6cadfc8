#pragma once
// Random numbers from a generator with a fixed seed: every run draws the same sequence.
//
// Contract: random(n) gives a uniform whole number 0..n - 1 (0 when n is 0);
// resetRandom() puts the generator back to its state at program start.

#include <cstdint>

namespace kajuta {

int random(int n);
void resetRandom();

} // namespace kajuta
