// kajuta-tool rate on fixture cabins small enough to count their states by hand.
#include "tool_test_support.h"

namespace kajuta::test {

namespace {

// The pipe must be pushed up into the gap between Source and Exit. Pushing it down instead,
// from the gap, jams it in the bottom corridor for good.
//   #S.E#      states with the pipe where it starts: 6 player cells (the two corridor cells,
//   ##-.#      the cell beside the pipe, the Exit, the gap, the Source), all alive;
//   ##@.#      the pipe in the gap: 4 (the Exit would solve), all alive;
//              the pipe jammed below: 6, all dead. 6 of 16.
const std::string OneWrongPush = walledCabin("jam", {{2, 2, "S.E"}, {3, 3, "-."}, {4, 3, "@."}});
// Source beside the Exit: every state is one walk from solved. Five cells besides the Exit.
const std::string NoDeadEnd = walledCabin("open", {{2, 2, "SE"}, {3, 2, "@."}, {4, 2, ".."}});
// No pipe piece at all: nothing ever solves it; the player's five cells, Source, gap and
// Exit included.
const std::string Hopeless = walledCabin("none", {{2, 2, "S.E"}, {3, 2, "@."}});

class ToolRate : public ::testing::Test {
  protected:
    TempDir dir{"tool-rate"};
    fs::path set = dir.path() / "rate.gra";
    void SetUp() override { importSet(OneWrongPush + NoDeadEnd + Hopeless, set); }
};

TEST_F(ToolRate, CountsTheDeadEndsOfTheWholeReachableSpace) {
    const ToolRun run = runTool("rate " + quoted(set));
    EXPECT_EQ(run.exitCode, 1) << "cabin 3 has no solution\n" << run.out << run.err;
    const std::string expected[] = {
        "cabin 1: 3 keys, 7 states searched to find them; dead ends 37.5 % (6) of 16 reachable "
        "states\n",
        "cabin 2: 2 keys, 4 states searched to find them; dead ends 0.0 % (0) of 5 reachable "
        "states\n",
        "cabin 3: no solution; dead ends 100.0 % (5) of 5 reachable states\n",
    };
    for (const std::string& line : expected) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    }
}

TEST_F(ToolRate, KeysAndStatesAreThoseOfSolve) {
    const ToolRun solve = runTool("solve " + quoted(set) + " 1 --no-verify");
    EXPECT_NE(solve.out.find("solved in 3 keys (7 states searched"), std::string::npos)
        << solve.out;
    const ToolRun rate = runTool("rate " + quoted(set) + " 1");
    EXPECT_EQ(rate.out.find("cabin 2"), std::string::npos) << "only the cabin asked for";
    EXPECT_NE(rate.out.find("cabin 1: 3 keys, 7 states searched"), std::string::npos) << rate.out;
}

TEST_F(ToolRate, ACutSearchGivesABoundAroundTheTrueShare) {
    // Half the states: two of the eight found reach no solution yet, and none is known to be
    // dead, as every state found still reaches a state not expanded. The bound is of the states
    // found: the whole space's 37.5 % lies above it here.
    const ToolRun run = runTool("rate " + quoted(set) + " 1 --max-states 8");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("cabin 1: 3 keys, 7 states searched to find them; dead ends between "
                           "0.0 % (0) and 25.0 % (2) of the 8 states found (a bound: the limits "
                           "cut the search)"),
              std::string::npos)
        << run.out;
    // The limit is looked at before each expansion: the first one finds three states.
    const ToolRun hopeless = runTool("rate " + quoted(set) + " 3 --max-states 2");
    EXPECT_NE(hopeless.out.find("no solution within the limits; dead ends between 0.0 % (0) and "
                                "100.0 % (3) of the 3 states found"),
              std::string::npos)
        << hopeless.out;
}

TEST_F(ToolRate, HelpStatesTheLimits) {
    const ToolRun help = runTool("rate --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--max-states UINT:POSITIVE=1000000"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--seconds FLOAT:POSITIVE=600"), std::string::npos) << help.out;
}

TEST_F(ToolRate, RefusesACabinThatIsNotThere) {
    const ToolRun run = runTool("rate " + quoted(set) + " 4");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
}

} // namespace
} // namespace kajuta::test
