// Searches share nothing: each plays with a view and a clock of its own, so two of them can
// run at once in two threads and find exactly what they find one after the other. And one
// search on several threads finds what it finds on one: the same states in the same order,
// the same moves between them and the same shortest solution, also where a limit cuts it.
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

void expectSameResult(const SolveResult& one, const SolveResult& many) {
    EXPECT_EQ(one.outcome, many.outcome);
    EXPECT_EQ(one.statesSearched, many.statesSearched);
    EXPECT_EQ(one.setUpSettleMicros, many.setUpSettleMicros);
    ASSERT_EQ(one.steps.size(), many.steps.size());
    for (std::size_t i = 0; i < one.steps.size(); ++i) {
        EXPECT_EQ(one.steps[i].key, many.steps[i].key) << "step " << i;
        EXPECT_EQ(one.steps[i].settleMicros, many.steps[i].settleMicros) << "step " << i;
    }
}

SolveLimits limitsWithThreads(std::uint64_t maxStates, unsigned threads) {
    SolveLimits limits;
    limits.maxStates = maxStates;
    limits.threads = threads;
    return limits;
}

// Every cabin of the default set, explored up to a limit that cuts most of them after runs
// large enough to be shared out among the threads.
TEST(SolverThreads, ExploringGivesTheSameGraphOnFourThreads) {
    const auto set = tool::loadLevelSetFile(std::string(KAJUTA_GAME_DIR) + "/DANE/morvi.gra");
    ASSERT_TRUE(set.has_value());
    resetPlatform();
    std::uint64_t statesCompared = 0;
    for (std::size_t i = 0; i < set->contents.grids.size(); ++i) {
        SCOPED_TRACE("cabin " + std::to_string(i + 1));
        Cabin cabin;
        cabin.cells = set->contents.grids[i];
        StateGraph one;
        StateGraph many;
        const SolveResult oneResult = exploreCabin(cabin, limitsWithThreads(20000, 1), one);
        const SolveResult manyResult = exploreCabin(cabin, limitsWithThreads(20000, 4), many);
        expectSameResult(oneResult, manyResult);
        EXPECT_EQ(one.states, many.states);
        EXPECT_EQ(one.expanded, many.expanded);
        EXPECT_EQ(one.complete, many.complete);
        EXPECT_EQ(one.keys, many.keys);
        EXPECT_TRUE(one.moves == many.moves);
        statesCompared += one.states;
    }
    EXPECT_GT(statesCompared, 200000u);
}

// An open room: the search runs into its state limit, and with a higher one solves it.
Cabin openRoom() {
    Cabin cabin;
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            const bool edge = x == 1 || y == 1 || x == BoardColumns || y == BoardRows;
            setCell(x, y, edge ? Wall : Empty, cabin);
        }
    }
    setCell(3, 3, Source, cabin);
    setCell(3, 5, Exit, cabin);
    setCell(6, 4, PipeV, cabin);
    setCell(12, 8, PipeH, cabin);
    setCell(16, 4, Vial, cabin);
    setCell(10, 10, Start, cabin);
    return cabin;
}

TEST(SolverThreads, SolvingGivesTheSameSolutionAndStatesOnEightThreads) {
    resetPlatform();
    const Cabin room = openRoom();
    for (const std::uint64_t maxStates : {30000u, 300000u}) {
        SCOPED_TRACE("limit " + std::to_string(maxStates));
        const SolveResult one = solveCabin(room, limitsWithThreads(maxStates, 1));
        const SolveResult many = solveCabin(room, limitsWithThreads(maxStates, 8));
        expectSameResult(one, many);
        EXPECT_EQ(one.outcome,
                  maxStates == 30000u ? SolveOutcome::LimitReached : SolveOutcome::Solved);
    }
}

} // namespace
} // namespace kajuta::test
