// The packed moves give back every target they were given: moves to the state itself, moves
// that end play or solve the cabin, and moves to other states, across blocks of states and
// for every number of keys a search tries.
#include "solver/move_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace kajuta::test {
namespace {

TEST(MoveTable, EveryMoveAppendedIsGivenBack) {
    for (const std::size_t keys : {1u, 4u, 5u, 8u, 9u}) {
        SCOPED_TRACE(std::to_string(keys) + " keys");
        // A mix that changes from state to state: the state itself, play ended, solved, and
        // other states before and after it.
        const std::uint64_t states = 70;
        std::vector<std::uint32_t> targets;
        for (std::uint64_t s = 0; s < states; ++s) {
            for (std::size_t k = 0; k < keys; ++k) {
                const std::uint64_t pick = (s * 7 + k * 3) % 5;
                const std::uint32_t others[] = {
                    static_cast<std::uint32_t>(s), MoveTable::Ended, MoveTable::Solved,
                    static_cast<std::uint32_t>(s * 3 + k + 1), static_cast<std::uint32_t>(s / 2)};
                targets.push_back(others[pick]);
            }
        }
        MoveTable table(keys);
        // Appended in runs of uneven length, as runs of expansions append them.
        for (std::uint64_t first = 0; first < states;) {
            const std::uint64_t run = std::min<std::uint64_t>(states - first, first % 3 + 5);
            table.append(targets.data() + first * keys, run);
            first += run;
        }
        ASSERT_EQ(table.states(), states);
        for (std::uint64_t s = 0; s < states; ++s) {
            for (std::size_t k = 0; k < keys; ++k) {
                ASSERT_EQ(table.move(s, k), targets[s * keys + k]) << "state " << s << " key " << k;
            }
        }
    }
}

} // namespace
} // namespace kajuta::test
