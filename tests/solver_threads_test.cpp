// Searches share nothing: each plays with a view and a clock of its own, so two of them can
// run at once in two threads and find exactly what they find one after the other.
#include "kajuta_tool_common.h"
#include "platform/clock.h"
#include "solver/solver.h"
#include "test_support.h"

#include <thread>
#include <vector>

namespace kajuta::test {
namespace {

struct Search {
    SolveResult result;
    StateGraph graph;
};

// Every cabin of the default set, explored up to a few thousand states each; the time limit
// is far enough that only the states cut a search.
std::vector<Search> exploreAll(const std::vector<CabinGrid>& grids) {
    const SolveLimits limits{3000, 600};
    std::vector<Search> searches(grids.size());
    for (std::size_t i = 0; i < grids.size(); ++i) {
        Cabin cabin;
        cabin.cells = grids[i];
        searches[i].result = exploreCabin(cabin, limits, searches[i].graph);
    }
    return searches;
}

void expectSame(const std::vector<Search>& found, const std::vector<Search>& expected,
                const char* which) {
    ASSERT_EQ(found.size(), expected.size()) << which;
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(std::string(which) + ", cabin " + std::to_string(i + 1));
        const SolveResult& a = found[i].result;
        const SolveResult& b = expected[i].result;
        EXPECT_EQ(a.outcome, b.outcome);
        EXPECT_EQ(a.statesSearched, b.statesSearched);
        EXPECT_EQ(a.setUpSettleMicros, b.setUpSettleMicros);
        ASSERT_EQ(a.steps.size(), b.steps.size());
        for (std::size_t s = 0; s < a.steps.size(); ++s) {
            EXPECT_EQ(a.steps[s].key, b.steps[s].key);
            EXPECT_EQ(a.steps[s].settleMicros, b.steps[s].settleMicros);
        }
        EXPECT_EQ(found[i].graph.states, expected[i].graph.states);
        EXPECT_EQ(found[i].graph.complete, expected[i].graph.complete);
        EXPECT_EQ(found[i].graph.expanded, expected[i].graph.expanded);
        EXPECT_EQ(found[i].graph.moves, expected[i].graph.moves);
    }
}

TEST(SolverThreadsTest, TwoSearchesInTwoThreadsFindWhatTheyFindOneAfterTheOther) {
    const auto set = tool::loadLevelSetFile(std::string(KAJUTA_GAME_DIR) + "/DANE/morvi.gra");
    ASSERT_TRUE(set.has_value());
    const std::vector<CabinGrid>& grids = set->contents.grids;
    resetPlatform();
    const std::uint64_t clockBefore = clockMicros();

    const std::vector<Search> alone = exploreAll(grids);
    std::vector<Search> first;
    std::vector<Search> second;
    std::thread one([&] { first = exploreAll(grids); });
    std::thread other([&] { second = exploreAll(grids); });
    one.join();
    other.join();

    expectSame(first, alone, "first thread");
    expectSame(second, alone, "second thread");
    EXPECT_EQ(clockMicros(), clockBefore) << "no search moves the session's clock";
    int solved = 0;
    for (const Search& search : alone) {
        solved += search.result.outcome == SolveOutcome::Solved ? 1 : 0;
    }
    EXPECT_GT(solved, 0) << "the searches find solutions to compare";
}

} // namespace
} // namespace kajuta::test
