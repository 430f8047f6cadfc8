// When play reads a key that was typed while a pass was held by a fixed wait (an attractor
// pull, a moving shot): in that same pass, at the key step, as the keyboard buffer would
// hold it by then. Through the real program, with F9 showing the state at the moment the
// key was read.
#include "play_fixture.h"

#include "files/level_set.h"
#include "game/screen_layout.h"
#include "game/screen_view.h"
#include "platform/clock.h"

namespace kajuta::test {
namespace {

struct KeyTimingCase {
    const char* label;
    std::vector<std::string> rows;
    // Keys from the moment the cabin starts (the Enter on "Start" is at 1000 ms).
    std::string keys;
    std::vector<std::string> savedRows; // the first rows of the saved cabin
};

void PrintTo(const KeyTimingCase& c, std::ostream* out) {
    *out << c.label;
}

class KeyTimingTest : public PlatformTest, public ::testing::WithParamInterface<KeyTimingCase> {};

// Saved-game bytes 14..321 are the grid, column by column.
std::vector<std::string> savedGridRows(const std::vector<std::uint8_t>& saved) {
    Cabin cabin;
    std::copy(saved.begin() + 14, saved.end(), cabin.cells.bytes.begin());
    return gridRows(cabin);
}

TEST_P(KeyTimingTest, KeyTypedDuringAWaitIsReadInThatPass) {
    const KeyTimingCase& c = GetParam();
    GameDir game;
    const LevelSet written = levelSetOf({cabinFromRows(c.rows)});
    ASSERT_TRUE(writeLevelSetFile(written, (game.path() / "DANE" / "proba.gra").string(),
                                  "proba.gra", false, "")
                    .written());
    const std::string script =
        ToMenu + "Down Enter \"proba\" Enter\n@1000 Up Enter\n" + c.keys + "+500 Esc Esc\n";
    const RunResult run = runProgram(game.path(), script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::uint8_t> saved = readBytes(game.path() / "DANE" / "t.sav");
    ASSERT_EQ(saved.size(), 322u) << c.label;
    const std::vector<std::string> rows = savedGridRows(saved);
    for (std::size_t i = 0; i < c.savedRows.size(); ++i) {
        std::string expected = c.savedRows[i];
        expected.resize(BoardColumns, '.');
        EXPECT_EQ(rows[i], expected) << c.label << ", row " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Waits, KeyTimingTest,
    ::testing::Values(
        // The shot moves at pass 16 (20 ms) and reaches the Explosive at pass 48; Down at
        // 58.5 ms is read at pass 78 and the pull holds pass 79 for 200 ms. F9 at 140 ms is
        // waiting when pass 79 reaches its key step, before the blast of pass 80.
        KeyTimingCase{"F9 during a pull",
                      {"@.X", "...>"},
                      "@1000 d\n@1058.5 Down\n@1140 F9 \"t\" Enter\n",
                      {"..X", "..@>"}},
        // The blast of pass 48 opens the line to the attractor, and the shot flying down
        // holds the same pass for 20 ms. F9 at 50 ms is read in pass 48, before the pull of
        // pass 49.
        KeyTimingCase{
            "F9 during a shot step", {"@X.>"}, "@1000 d s\n@1050 F9 \"t\" Enter\n", {"@..>"}}),
    [](const ::testing::TestParamInfo<KeyTimingCase>& testCase) {
        return testCase.index == 0 ? std::string("DuringAPull") : std::string("DuringAShotStep");
    });

// Backspace typed during the 20 ms of the first shot step (pass 16) gives up the cabin in
// pass 16 itself: play ends after sixteen passes, the step and the wipe.
class ShotStepTimingTest : public PlatformTest {};

TEST_F(ShotStepTimingTest, BackspaceDuringAShotStepIsReadInThatPass) {
    const std::uint64_t wipeStart = clockMicros();
    spiralWipe(testPictures());
    const std::uint64_t wipe = clockMicros() - wipeStart;
    resetPlatform();
    openGraphics();
    testView().usePictures(readPictureBank(BuiltPictureBank));
    const std::uint64_t start = clockMicros();
    setScriptedKeys({{start, keys("d").front()}, {start + 10000, keys("Backspace").front()}});
    EXPECT_EQ(playCabin(cabinFromRows({"@...."}), false, testView(), sessionInput()),
              PlayResult::GaveUp);
    EXPECT_EQ(clockMicros() - start, 16 * 500 + 20000 + wipe)
        << "16 passes of 500 µs, one shot step of 20 ms, the wipe";
}

} // namespace
} // namespace kajuta::test
