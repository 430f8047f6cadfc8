// The packed states of a search: every state reached from a cabin's set-up is packed and
// unpacked into the same board, player's cell and vials, and two different states never pack
// alike. Over every cabin of both shipped sets, whose layouts differ (few pieces among many
// cells, fields of explosives, many vials).
#include "kajuta_tool_common.h"
#include "solver/solver.h"
#include "solver/state_codec.h"
#include "test_support.h"

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace kajuta::test {
namespace {

using Board = std::tuple<std::array<TileCode, GridBytes>, std::uint8_t, std::uint8_t, std::uint8_t>;

Board boardOf(const PlayState& play) {
    return {play.playGrid.cells.bytes, play.playerX, play.playerY, play.vialsCollected};
}

// The settled states reached by breadth-first play of every search key, up to `most`.
std::vector<PlayState> statesFrom(const PlayState& start, std::size_t most) {
    std::vector<PlayState> states{start};
    std::map<Board, int> seen{{boardOf(start), 0}};
    for (std::size_t next = 0; next < states.size() && states.size() < most; ++next) {
        for (const KeyPress& key : searchKeys()) {
            const PlayState after = afterKey(states[next], key);
            if (!after.done && seen.emplace(boardOf(after), 0).second) {
                states.push_back(after);
            }
        }
    }
    return states;
}

TEST(StateCodec, EveryStateReachedPacksAndUnpacksAsItWasAndNoTwoPackAlike) {
    resetPlatform();
    std::size_t checked = 0;
    for (const char* name : {"morvi", "mistrz"}) {
        const auto set =
            tool::loadLevelSetFile(std::string(KAJUTA_GAME_DIR) + "/DANE/" + name + ".gra");
        ASSERT_TRUE(set.has_value()) << name;
        for (std::size_t c = 0; c < set->contents.grids.size(); ++c) {
            SCOPED_TRACE(std::string(name) + " cabin " + std::to_string(c + 1));
            Cabin cabin;
            cabin.cells = set->contents.grids[c];
            const PlayState start = settledSetUp(cabin);
            if (start.done) {
                continue;
            }
            const StateCodec codec(start.playGrid.cells, start.vialsCollected);
            std::map<std::vector<std::uint8_t>, Board> packedStates;
            for (const PlayState& state : statesFrom(start, 400)) {
                std::vector<std::uint8_t> packed(codec.stateBytes());
                codec.encode(state.playGrid.cells, state, packed.data());
                PlayState unpacked = start;
                codec.decode(packed.data(), unpacked);
                ASSERT_EQ(boardOf(unpacked), boardOf(state));
                const auto [at, added] = packedStates.emplace(packed, boardOf(state));
                ASSERT_TRUE(added || at->second == boardOf(state)) << "two states pack alike";
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 10000u);
}

} // namespace
} // namespace kajuta::test
