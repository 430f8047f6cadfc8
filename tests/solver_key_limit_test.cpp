// A breadth-first search asked for solutions of at most N keys: it finds the shortest one when
// it is that short, and otherwise stops where the states N keys away begin, saying that no
// such solution exists.
#include "play_fixture.h"
#include "solver/solver.h"

namespace kajuta::test {
namespace {

// Four keys: Right, then Up pushes the straight into the gap, Right and Up onto the Exit.
// Up first and Right pushes it past the gap, where it jams.
Cabin fourKeyCabin() {
    std::vector<std::string> rows = {"S-.E", "#.-.", "#@.."};
    rows.resize(BoardRows);
    for (std::string& row : rows) {
        row.resize(BoardColumns, '#');
    }
    return cabinFromRows(rows);
}

SolveLimits atMost(std::uint32_t keys) {
    SolveLimits limits;
    limits.maxKeys = keys;
    return limits;
}

TEST(SolverKeyLimit, FindsTheShortestSolutionUpToTheLimitAndNothingBeyond) {
    resetPlatform();
    const Cabin cabin = fourKeyCabin();
    const SolveResult any = solveCabin(cabin, {});
    ASSERT_EQ(any.outcome, SolveOutcome::Solved);
    ASSERT_EQ(any.steps.size(), 4u);

    for (const std::uint32_t keys : {4u, 9u}) {
        const SolveResult limited = solveCabin(cabin, atMost(keys));
        EXPECT_EQ(limited.outcome, SolveOutcome::Solved) << keys;
        EXPECT_EQ(limited.statesSearched, any.statesSearched) << keys;
        ASSERT_EQ(limited.steps.size(), any.steps.size()) << keys;
        for (std::size_t i = 0; i < any.steps.size(); ++i) {
            EXPECT_EQ(limited.steps[i].key, any.steps[i].key) << keys << ", step " << i;
        }
    }

    const SolveResult tooShort = solveCabin(cabin, atMost(3));
    EXPECT_EQ(tooShort.outcome, SolveOutcome::NoSolution);
    EXPECT_TRUE(tooShort.steps.empty());
    EXPECT_LT(tooShort.statesSearched, any.statesSearched) << "stops before the fourth key";
}

TEST(SolverKeyLimit, AnExploredGraphCutByTheLimitIsNotComplete) {
    resetPlatform();
    const Cabin cabin = fourKeyCabin();
    StateGraph whole;
    const SolveResult all = exploreCabin(cabin, {}, whole);
    ASSERT_TRUE(whole.complete);
    StateGraph near;
    const SolveResult limited = exploreCabin(cabin, atMost(2), near);
    EXPECT_EQ(limited.outcome, SolveOutcome::NoSolution);
    EXPECT_FALSE(near.complete);
    EXPECT_LT(near.states, whole.states);
    EXPECT_EQ(all.outcome, SolveOutcome::Solved);
}

} // namespace
} // namespace kajuta::test
