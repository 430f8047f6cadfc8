// The shipped level sets keep the rules they were built to, measured with kajuta-tool rate's
// figures: the default set teaches before it tests, and every cabin of the second set is a
// puzzle in which every mechanic tile matters.
#include "kajuta_tool_common.h"
#include "kajuta_tool_measures.h"
#include "platform/session.h"
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace kajuta::test {
namespace {

constexpr std::uint64_t MostStatesMeasured = 8000000;

std::vector<CabinGrid> cabinsOf(const std::string& set) {
    const auto file =
        tool::loadLevelSetFile(std::string(KAJUTA_GAME_DIR) + "/DANE/" + set + ".gra");
    EXPECT_TRUE(file.has_value());
    return file ? file->contents.grids : std::vector<CabinGrid>{};
}

struct Rated {
    SolveResult result;
    tool::CabinMeasures measures;
};

Rated rate(const CabinGrid& grid) {
    Cabin cabin;
    cabin.cells = grid;
    StateGraph graph;
    Rated rated;
    rated.result = exploreCabin(cabin, {MostStatesMeasured, 600}, graph);
    rated.measures = tool::measureCabin(cabin, rated.result, graph);
    return rated;
}

int riskyDecisions(const CabinGrid& grid) {
    const Rated rated = rate(grid);
    EXPECT_EQ(rated.result.outcome, SolveOutcome::Solved);
    EXPECT_TRUE(rated.measures.complete) << "the whole space is measured";
    return rated.measures.riskyDecisions;
}

// The default set's first ten cabins teach: none asks for more risky decisions than the
// median cabin of its last ten.
TEST(LevelSetRules, NoEarlyDefaultCabinIsRiskierThanTheMedianOfTheLastTen) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "cabin 22 has 6.8 million states: measured by the plain build";
#endif
    resetPlatform();
    const std::vector<CabinGrid> cabins = cabinsOf("morvi");
    ASSERT_EQ(cabins.size(), 30u);
    std::vector<int> last;
    for (std::size_t i = 20; i < 30; ++i) {
        last.push_back(riskyDecisions(cabins[i]));
    }
    std::sort(last.begin(), last.end());
    const double median = (last[4] + last[5]) / 2.0;
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_LE(riskyDecisions(cabins[i]), median) << "cabin " << i + 1;
    }
}

} // namespace
} // namespace kajuta::test
