// What play reports to its view, and play without a screen: a view that records the calls,
// and the solver, which plays through a view that draws nothing.
#include "play_fixture.h"

#include "game/screen_view.h"
#include "model/picture_numbers.h"
#include "platform/clock.h"
#include "play/play_view.h"
#include "solver/solver.h"

#include <string>
#include <vector>

namespace kajuta::test {
namespace {

class RecordingView : public PlayView {
  public:
    std::vector<std::string> calls;

    void cabinShown(const Cabin&) override { calls.push_back("cabin"); }
    void cellPicture(int x, int y, int picture, DrawMode mode) override {
        calls.push_back("cell " + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::to_string(picture) + (mode == DrawMode::Xor ? " xor" : " copy"));
    }
    void shotDot(int x, int y, bool shown) override {
        calls.push_back("dot " + std::to_string(x) + "," + std::to_string(y) +
                        (shown ? " on" : " off"));
    }
    void statusChanged(const PlayState& state) override {
        calls.push_back("vials " + std::to_string(state.vialsCollected) + " of " +
                        std::to_string(state.vialsInCabin));
    }
    void boardWiped() override { calls.push_back("wipe"); }
    void saveRequested(const Cabin&) override { calls.push_back("save"); }
    void keyHelpRequested() override { calls.push_back("help"); }
    void playEnded(const PlayState&) override { calls.push_back("end"); }
    void playRestored(const PlayState&) override { calls.push_back("restored"); }
    bool undoAllowed() const override { return false; }
    void keyTaken(std::uint32_t, const KeyPress&) override {}
    void hintRequested(const PlayState&) override { calls.push_back("hint"); }
};

using Calls = std::vector<std::string>;

TEST(PlayViewTest, SetUpShowsTheCabinThenTheFigureThenTheVials) {
    resetPlatform();
    RecordingView view;
    OwnClockInput input;
    setUpPlay(cabinFromRows({".o", ".@o"}), false, view, input);
    EXPECT_EQ(view.calls, (Calls{"cabin", "cell 2,2 15 xor", "vials 0 of 2"}));
}

TEST(PlayViewTest, StepsPushesAndVialsAreReportedInTheOrderTheGameDrawsThem) {
    resetPlatform();
    RecordingView view;
    OwnClockInput input;
    PlayState state = setUpPlay(cabinFromRows({"@-.", ".o"}), false, view, input);
    view.calls.clear();
    press(state, "Right");
    const std::string pipe = std::to_string(PipeH);
    EXPECT_EQ(view.calls, (Calls{"cell 2,1 21 copy", "cell 3,1 " + pipe + " copy",
                                 "cell 1,1 15 xor", "cell 2,1 15 xor"}));
    view.calls.clear();
    press(state, "Down");
    EXPECT_EQ(view.calls,
              (Calls{"cell 2,2 21 copy", "vials 1 of 1", "cell 2,1 15 xor", "cell 2,2 15 xor"}));
}

TEST(PlayViewTest, GivingUpSavingAndHelpGoToTheView) {
    resetPlatform();
    RecordingView view;
    OwnClockInput input;
    PlayState state = setUpPlay(cabinFromRows({"@"}), false, view, input);
    view.calls.clear();
    press(state, "F9 F1 Backspace");
    EXPECT_EQ(view.calls, (Calls{"save", "help", "wipe"}));
    EXPECT_TRUE(state.done);
}

// The solver is given no pictures and finds no screen open.
TEST(PlayViewTest, SolverNeedsNeitherTheScreenNorThePicturesAndLeavesTheClockAndTheView) {
    resetPlatform();
    const std::uint8_t collectedBefore = shownStatus().vialsCollected;
    const std::uint16_t inCabinBefore = shownStatus().vialsInCabin;
    ASSERT_FALSE(graphicsOpen());
    const std::uint64_t clockBefore = clockMicros();
    const SolveResult result = solveCabin(cabinFromRows({"@o.", "S-E"}), SolveLimits{});
    ASSERT_EQ(result.outcome, SolveOutcome::Solved);
    std::string words;
    for (const SolutionStep& step : result.steps) {
        words += keyScriptWord(step.key) + " ";
    }
    EXPECT_EQ(words, "Right Right Down ");
    EXPECT_FALSE(graphicsOpen());
    EXPECT_EQ(clockMicros(), clockBefore) << "the search keeps a clock of its own";
    EXPECT_EQ(shownStatus().vialsCollected, collectedBefore);
    EXPECT_EQ(shownStatus().vialsInCabin, inCabinBefore);
}

} // namespace
} // namespace kajuta::test

namespace kajuta::test {
namespace {

class ScreenViewTest : public PlatformTest {};

// The screen view leaves out a copy only when the cell already shows that picture.
TEST_F(ScreenViewTest, CopiesOverOtherPixelsAndChangedPicturesAreDrawn) {
    ScreenPlayView& view = testView();
    view.cellPicture(5, 5, Picture::ExitClosed, DrawMode::Copy);
    view.cellPicture(5, 5, Picture::ExitClosed, DrawMode::Copy);
    EXPECT_TRUE(cellShows(5, 5, Picture::ExitClosed));
    view.cellPicture(5, 5, Picture::Player, DrawMode::Xor);
    view.cellPicture(5, 5, Picture::ExitClosed, DrawMode::Copy);
    EXPECT_TRUE(cellShows(5, 5, Picture::ExitClosed)) << "the figure is drawn over";
    putPixel(160 + 20 * 5 + 7, 20 * 5 + 3, 9);
    view.cellPicture(5, 5, Picture::ExitClosed, DrawMode::Copy);
    EXPECT_TRUE(cellShows(5, 5, Picture::ExitClosed)) << "one pixel differs";
    const PictureBank built = testPictures();
    PictureBank changed = built;
    changed.set(Picture::ExitClosed, built[Picture::Wall]);
    view.usePictures(changed);
    view.cellPicture(5, 5, Picture::ExitClosed, DrawMode::Copy);
    EXPECT_TRUE(cellShows(5, 5, Picture::Wall)) << "the bank changed";
    view.usePictures(built);
    view.cellPicture(5, 5, Picture::ExitClosed, DrawMode::Copy);
    EXPECT_TRUE(cellShows(5, 5, Picture::ExitClosed));
}

} // namespace
} // namespace kajuta::test
