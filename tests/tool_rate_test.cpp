// kajuta-tool rate on fixture cabins small enough to count their states by hand.
#include "tool_test_support.h"

#include "kajuta_tool_measures.h"
#include "model/cabin_text.h"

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
        "states; ",
        "cabin 2: 2 keys, 4 states searched to find them; dead ends 0.0 % (0) of 5 reachable "
        "states; ",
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

// Fixtures for what a player meets, counted by hand.
//
// The player starts in the gap above the pipe, the only piece. Pushing it down from there
// jams it below for good. The solution walks round (R D D L), pushes it up and walks onto the
// Exit (R U): 6 walking keys and 1 push, plan "wUw" (3 phrases).
//   #S@E.#   with the pipe below the gap: 9 player cells, one component; its ways out are the
//   ##-..#   push up (alive) and the push down (dead): the push up is 1 risky decision, the
//   ##...#   push down from the start the 1 blunder. The pipe in the gap: 7 cells, none with a
//            losing move (the Exit solves). Jammed: 9 dead cells. 25 states, 1 of 16 live
//            ones with a losing move.
const std::string TrapAtTheStart =
    walledCabin("trap", {{2, 2, "S@E."}, {3, 3, "-.."}, {4, 3, "..."}});
// Walking round a cell that the attractor's line crosses: stepping into it from above or from
// below is the same pull to the same held state, one blunder. The 7 walking cells are one
// component that only the last step (onto the Exit) leaves: 1 risky decision, 2 of 7 live
// states with a losing move, 1 dead state.
//   ###@..#
//   #<..#.#
//   ##E...#
//   ##S####
const std::string PullBesideThePath =
    walledCabin("pull", {{4, 4, "@.."}, {5, 2, "<..#."}, {6, 3, "E..."}, {7, 3, "S"}});
// A jump to the far teleport, a shot at the explosive that breaks the brittle wall before the
// Exit, and the walk home: 5 walking keys, 1 shot, 1 jump, no losing move anywhere.
const std::string JumpAndShoot = walledCabin("jump", {{2, 2, "SE%X.T"}, {4, 2, "@T"}});

class ToolRateMeasures : public ::testing::Test {
  protected:
    TempDir dir{"tool-rate-measures"};
    fs::path set = dir.path() / "measures.gra";
    void SetUp() override { importSet(TrapAtTheStart + PullBesideThePath + JumpAndShoot, set); }
};

TEST_F(ToolRateMeasures, TheLineGivesKeyKindsDecisionsBlundersAndPlan) {
    const ToolRun run = runTool("rate " + quoted(set));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string expected[] = {
        "cabin 1: 7 keys, 22 states searched to find them; dead ends 36.0 % (9) of 25 reachable "
        "states; keys 6 walking, 1 pushes, 0 shots, 0 jumps; risky decisions 1, blunders 1, live "
        "states with a losing move 6.2 % (1); plan 3 (wUw)\n",
        "cabin 2: 7 keys, 8 states searched to find them; dead ends 12.5 % (1) of 8 reachable "
        "states; keys 7 walking, 0 pushes, 0 shots, 0 jumps; risky decisions 1, blunders 1, live "
        "states with a losing move 28.6 % (2); plan 1 (w)\n",
        "keys 5 walking, 0 pushes, 1 shots, 1 jumps; risky decisions 0, blunders 0, live states "
        "with a losing move 0.0 % (0); plan 4 (",
    };
    for (const std::string& line : expected) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    }
}

TEST_F(ToolRateMeasures, JsonHasTheSameFiguresOneObjectPerCabin) {
    const ToolRun run = runTool("rate " + quoted(set) + " --json");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(
        run.out.rfind("[{\"cabin\": 1, \"solved\": true, \"complete\": true, \"states\": 25, "
                      "\"dead\": 9, \"surely_dead\": 9, \"keys\": 7, \"states_searched\": 22, "
                      "\"walking\": 6, \"pushes\": 1, \"shots\": 0, \"jumps\": 0, "
                      "\"risky_decisions\": 1, \"blunders\": 1, \"live_states\": 16, "
                      "\"live_with_losing_move\": 1, \"plan_length\": 3, \"plan\": \"wUw\"},\n",
                      0),
        0u)
        << run.out;
    EXPECT_NE(run.out.find("{\"cabin\": 3, "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - 3), "}]\n") << run.out;
}

TEST_F(ToolRateMeasures, ACutSearchLeavesTheDecisionsOut) {
    const ToolRun run = runTool("rate " + quoted(set) + " 1 --max-states 23 --json");
    EXPECT_NE(run.out.find("\"complete\": false"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"risky_decisions\": null, \"blunders\": null"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\"plan\": \"wUw\""), std::string::npos) << run.out;
}

TEST(LempelZivPhrases, ARepeatedRunAddsOnePhrase) {
    const std::pair<std::string, int> cases[] = {
        {"", 0},         {"w", 1},        {"wU", 2},     {"www", 2}, // w | ww
        {"wUwU", 3},     {"wRwRwRwR", 3}, {"abcabd", 4},             // a | b | c | abd
        {"wUwLwUwL", 4},                                             // w | U | wL | wUwL
    };
    for (const auto& [text, phrases] : cases) {
        EXPECT_EQ(tool::lempelZivPhrases(text), phrases) << text;
    }
}

// An arrow that pushes a piece or collects a vial while the player stays where it was is
// pushing while held. Each cabin is solved only from its far teleport: under an attractor it
// holds the player there; under a wall (the third and fourth cabins) the player steps after
// the vial or the straight and back again.
//   #######   the vial beside         #######   the straight below it, pushed
//   #^#####   the far teleport        ##^####   down into the gap between
//   #To####                           ##T#@##   Source and Exit
//   #######                           ##-#T##
//   #@.T###                           #S.E.##
//   #SE.###
TEST(SolutionFeatures, APushOrAPickUpWithoutAStepIsPushingWhileHeld) {
    const auto vialBesideTheTeleport = [](const std::string& above) {
        return walledCabin("vial", {{2, 2, above}, {3, 2, "To"}, {5, 2, "@.T"}, {6, 2, "SE."}});
    };
    const auto straightBelowTheTeleport = [](const std::string& above) {
        return walledCabin("straight",
                           {{2, 3, above}, {3, 3, "T#@"}, {4, 3, "-#T"}, {5, 2, "S.E."}});
    };
    const std::pair<std::string, bool> cases[] = {
        {vialBesideTheTeleport("^"), true},
        {straightBelowTheTeleport("^"), true},
        {vialBesideTheTeleport("#"), false},
        {straightBelowTheTeleport("#"), false},
    };
    resetPlatform();
    for (const auto& [text, held] : cases) {
        const CabinTextResult parsed = parseCabinText(text);
        ASSERT_EQ(parsed.cabins.size(), 1u) << text;
        Cabin cabin;
        cabin.cells = parsed.cabins.front().grid;
        const SolveResult solved = solveCabin(cabin, {});
        ASSERT_EQ(solved.outcome, SolveOutcome::Solved) << text;
        EXPECT_EQ(tool::solutionFeatures(cabin, solved.steps).pushWhileHeld, held) << text;
    }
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
