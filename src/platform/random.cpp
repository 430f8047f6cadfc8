#include "platform/random.h"

namespace kajuta {

namespace {
// A linear congruential generator; the seed is fixed, never taken from the clock.
std::uint32_t seed = 0;
} // namespace

int random(int n) {
    seed = seed * 134775813u + 1u;
    if (n <= 0) {
        return 0;
    }
    return static_cast<int>((static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(n)) >>
                            32);
}

void resetRandom() {
    seed = 0;
}

} // namespace kajuta
