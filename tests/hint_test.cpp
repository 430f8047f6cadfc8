// The hint key: the solver's next key from the state in front of the player, found on a
// clock of its own, and shown on the screen for two seconds without leaving a pixel behind;
// a cabin that can no longer be solved says so.
#include "play_fixture.h"

#include "controls/play_keys.h"
#include "game/hint.h"
#include "platform/clock.h"
#include "play/play_input.h"

namespace kajuta::test {
namespace {

// The pipe below the player closes the gap between the Source and the Exit: the push comes
// first in every shortest solution.
const std::vector<std::string> OnePushCabin = {".@.", ".-.", "S.E"};
// The only pipe piece sits in a corner, where no push can reach it.
const std::vector<std::string> JammedCabin = {"-@", "", "S.E"};

struct HintCase {
    const char* name;
    std::vector<std::string> cabin;
    const char* keysFirst; // played before the hint is asked for
    HintOutcome outcome;
    const char* key; // the hinted key, for NextKey
};

class FindHintTest : public PlatformTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(FindHintTest, GivesTheNextKeyOfAShortestSolutionOrSaysWhyNot) {
    const HintCase& c = GetParam();
    QuietPlayView view;
    OwnClockInput input;
    PlayState state = setUpPlay(cabinFromRows(c.cabin), false, view, input);
    press(state, c.keysFirst);
    const PlayState before = state;
    const std::uint64_t clock = clockMicros();
    const std::uint64_t playClock = input.micros();
    const Hint hint = findHint(state);
    EXPECT_EQ(hint.outcome, c.outcome);
    if (c.outcome == HintOutcome::NextKey) {
        EXPECT_EQ(hint.key, keys(c.key).at(0));
    }
    EXPECT_EQ(clockMicros(), clock) << "the game's clock stands still";
    EXPECT_EQ(input.micros(), playClock) << "and so does the play's";
    EXPECT_EQ(state.playGrid.cells, before.playGrid.cells);
    EXPECT_EQ(state.playerX, before.playerX);
}

INSTANTIATE_TEST_SUITE_P(
    Cabins, FindHintTest,
    ::testing::Values(
        HintCase{"OnePush", OnePushCabin, "", HintOutcome::NextKey, "Down"},
        HintCase{"PushAfterAStepAway", OnePushCabin, "Left", HintOutcome::NextKey, "Right"},
        HintCase{"ShotThroughABrittleWall", {"@X%ES", "#####"}, "", HintOutcome::NextKey, "d"},
        HintCase{
            "JumpToTheExit", {"@T.#", "####", "..TES"}, "Right", HintOutcome::NextKey, "Space"},
        HintCase{"Jammed", JammedCabin, "", HintOutcome::Unsolvable, ""},
        HintCase{"PushedIntoTheCorner", {".-@", "", "S.E"}, "Left", HintOutcome::Unsolvable, ""}),
    [](const ::testing::TestParamInfo<HintCase>& param) { return std::string(param.param.name); });

TEST_F(PlatformTest, AHintBeyondTheBudgetIsNotFoundRatherThanUnsolvable) {
    QuietPlayView view;
    OwnClockInput input;
    const PlayState state =
        setUpPlay(cabinFromRows({"@.......o#", ".-.-.-...#", "S...E...o#", "##########"}), false,
                  view, input);
    const Hint small = findHint(state, 20);
    EXPECT_EQ(small.outcome, HintOutcome::NotFound);
    EXPECT_LE(small.statesSearched, 20u);
    EXPECT_EQ(findHint(state).outcome, HintOutcome::NextKey);
}

// The real program: the mark shows beside the player, and when it goes the screen is the
// screen of a run that typed a key doing nothing instead.
class HintProgramTest : public PlatformTest {
  protected:
    void writeSet(const std::vector<std::string>& rows) { writeFixtureSet(game_.path(), {rows}); }
    ScreenImage shot(const std::string& playKeys, int lingerMs) {
        const RunResult result =
            runProgram(game_.path(), ToMenu + "Down Enter \"proba\" Enter\nUp Enter\n" + playKeys,
                       "--linger " + std::to_string(lingerMs) + " --screenshot shot.png");
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return readPng(game_.path() / "shot.png");
    }
    void settings(const std::string& text) {
        fs::create_directories(game_.path() / "config" / "kajuta");
        writeText(game_.path() / "config" / "kajuta" / "kajuta.ini", text);
    }
    static int colouredInCell(const ScreenImage& image, int cellX, int cellY, int colour) {
        int count = 0;
        for (int i = 0; i < 400; ++i) {
            count += colourAt(image, 160 + 20 * cellX + i % 20, 20 * cellY + i / 20) == colour;
        }
        return count;
    }

  private:
    GameDir game_;
};

TEST_F(HintProgramTest, TheMarkShowsBesideThePlayerAndLeavesNoPixelChanged) {
    writeSet(OnePushCabin);
    const ScreenImage during = shot("+300 h\n", 1000);
    const ScreenImage after = shot("+300 h\n", 3000);
    const ScreenImage without = shot("+300 F2\n", 3000);
    ASSERT_EQ(during.width, 640);
    EXPECT_GT(colouredInCell(during, 2, 2, 14), 5) << "the arrow below the player";
    EXPECT_EQ(colouredInCell(without, 2, 2, 14), 0);
    EXPECT_LT(pixelsDiffering(during, without), 400) << "only the one cell";
    EXPECT_EQ(pixelsDiffering(after, without), 0);
}

TEST_F(HintProgramTest, AKeyEndsTheMarkAndActsInPlay) {
    writeSet(OnePushCabin);
    const ScreenImage hinted = shot("+300 h\n+300 Down\n", 500);
    const ScreenImage pushed = shot("+300 F2\n+300 Down\n", 500);
    EXPECT_EQ(pixelsDiffering(hinted, pushed), 0);
}

TEST_F(HintProgramTest, AJammedCabinSaysSoInABoxThatAKeyCloses) {
    writeSet(JammedCabin);
    const ScreenImage box = shot("+300 h\n", 500);
    const ScreenImage closed = shot("+300 h\n+300 x\n", 3000);
    const ScreenImage without = shot("+300 F2\n+300 x\n", 3000);
    EXPECT_GT(pixelsDiffering(box, without), 10000) << "the box over the middle";
    EXPECT_EQ(pixelsDiffering(closed, without), 0);
}

TEST_F(HintProgramTest, HintsOffInTheSettingsLeaveTheKeyDoingNothing) {
    writeSet(OnePushCabin);
    settings("hints = off\n");
    EXPECT_EQ(pixelsDiffering(shot("+300 h\n", 1000), shot("+300 F2\n", 1000)), 0);
}

} // namespace
} // namespace kajuta::test
