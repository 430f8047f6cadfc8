// What play reports to its view, and play without a screen: a view that records the calls,
// and the solver, which plays through a view that draws nothing.
#include "play_fixture.h"
#include "recording_play_view.h"

#include "game/screen_layout.h"
#include "game/screen_view.h"
#include "model/picture_numbers.h"
#include "platform/clock.h"
#include "play/play_view.h"
#include "solver/solver.h"

#include <string>
#include <vector>

namespace kajuta::test {
namespace {

using Calls = std::vector<std::string>;

// The whole cabin is one report, not one per cell. The figure, picture 15, then goes on top by xor
// at the player's cell (2,2).
TEST(PlayViewTest, SetUpShowsTheCabinThenTheFigureThenTheVials) {
    resetPlatform();
    RecordingPlayView view;
    OwnClockInput input;
    setUpPlay(cabinFromRows({".o", ".@o"}), false, view, input);
    EXPECT_EQ(view.calls, (Calls{"cabin", "cell 2,2 15 xor", "vials 0 of 2"}));
}

TEST(PlayViewTest, StepsPushesAndVialsAreReportedInTheOrderTheGameDrawsThem) {
    resetPlatform();
    RecordingPlayView view;
    OwnClockInput input;
    PlayState state = setUpPlay(cabinFromRows({"@-.", ".o"}), false, view, input);
    view.calls.clear();
    press(state, "Right");
    const std::string pipe = std::to_string(PipeH);
    // The pipe is pushed from (2,1) to (3,1). The copies come first because a copy replaces what
    // its cell shows: made after the figure is drawn at (2,1), it would erase it. Of the two xors,
    // the first takes the figure off (1,1) and the second puts it on (2,1).
    EXPECT_EQ(view.calls, (Calls{"cell 2,1 21 copy", "cell 3,1 " + pipe + " copy",
                                 "cell 1,1 15 xor", "cell 2,1 15 xor"}));
    view.calls.clear();
    press(state, "Down");
    EXPECT_EQ(view.calls,
              (Calls{"cell 2,2 21 copy", "vials 1 of 1", "cell 2,1 15 xor", "cell 2,2 15 xor"}));
}

TEST(PlayViewTest, GivingUpSavingAndHelpGoToTheView) {
    resetPlatform();
    RecordingPlayView view;
    OwnClockInput input;
    PlayState state = setUpPlay(cabinFromRows({"@"}), false, view, input);
    view.calls.clear();
    // Backspace has to come last: it ends play, and later passes would do nothing.
    press(state, "F9 F1 Backspace");
    EXPECT_EQ(view.calls, (Calls{"save", "help", "wipe"}));
    EXPECT_TRUE(state.done);
}

// The solver is given no pictures and finds no screen open.
TEST(PlayViewTest, SolverNeedsNeitherTheScreenNorThePicturesAndLeavesTheClockAndTheView) {
    resetPlatform();
    // The values are read beforehand because the shared screen view may still hold those of an
    // earlier play.
    const std::uint8_t collectedBefore = shownStatus().vialsCollected;
    const std::uint16_t inCabinBefore = shownStatus().vialsInCabin;
    ASSERT_FALSE(graphicsOpen());
    const std::uint64_t clockBefore = clockMicros();
    const SolveResult result = solveCabin(cabinFromRows({"@o.", "S-E"}), SolveLimits{});
    // ASSERT, because the steps are worth comparing only after a successful search. The expected
    // way takes the vial at (2,1), goes on to (3,1) and steps down onto the Exit at (3,2); Down
    // from (2,1) would push the pipe out of line.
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
    // The last picture copied here is still ExitClosed, but the xor has changed the pixels, so the
    // view must go by what the cell shows and not by the last copy alone.
    view.cellPicture(5, 5, Picture::Player, DrawMode::Xor);
    view.cellPicture(5, 5, Picture::ExitClosed, DrawMode::Copy);
    EXPECT_TRUE(cellShows(5, 5, Picture::ExitClosed)) << "the figure is drawn over";
    putPixel(160 + 20 * 5 + 7, 20 * 5 + 3, 9);
    view.cellPicture(5, 5, Picture::ExitClosed, DrawMode::Copy);
    EXPECT_TRUE(cellShows(5, 5, Picture::ExitClosed)) << "one pixel differs";
    const PictureBank& built = testPictures();
    PictureBank changed = built;
    // The picture number stays the same while its pixels change, so comparing numbers would
    // wrongly skip the next copy.
    changed.set(Picture::ExitClosed, built[Picture::Wall]);
    view.usePictures(changed);
    view.cellPicture(5, 5, Picture::ExitClosed, DrawMode::Copy);
    EXPECT_TRUE(cellShows(5, 5, Picture::Wall)) << "the bank changed";
    view.usePictures(built);
    view.cellPicture(5, 5, Picture::ExitClosed, DrawMode::Copy);
    EXPECT_TRUE(cellShows(5, 5, Picture::ExitClosed));
}

// The panel shows the reported vials only while the play updates the status: the game's
// play does, the editor's test play does not.
TEST_F(ScreenViewTest, PanelShowsTheVialsOnlyWhenPlayUpdatesTheStatus) {
    ScreenPlayView& view = testView();
    view.setPlace({"", StartLives, 1});
    PlayState state;
    state.vialsCollected = 1;
    state.vialsInCabin = 2;
    // False comes first so that the panel drawn in the true round is still on the screen for the
    // comparison below.
    for (bool updateStatus : {false, true}) {
        clearScreen();
        const Framebuffer before = framebuffer();
        state.updateStatus = updateStatus;
        view.statusChanged(state);
        EXPECT_EQ(framebuffer() != before, updateStatus);
    }
    const Framebuffer shown = framebuffer();
    // Drawing the expected values over the panel must change no pixel, which shows that the panel
    // already held them.
    drawStatusValues({1, StartLives, 1, 2});
    EXPECT_EQ(framebuffer(), shown) << "cabin 1, the lives, 1 <2>";
}

} // namespace
} // namespace kajuta::test
