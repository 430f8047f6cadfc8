/*
 * Plays runs of runGame on scripted keys and checks where they stop: the cabin, the lives, the
 * next bonus cabin, the wipes and what the board shows. A test fills a GameRun with makeList, may
 * then change lives and bonus, and starts it with play; that order matters because makeList
 * replaces the whole run. The number of wipes is worked out from the clock, so a test has to begin
 * with the clock at zero.
 */
#include "play_fixture.h"

#include "game/run_game.h"
#include "game/screen_layout.h"
#include "platform/clock.h"

namespace kajuta::test {
namespace {

// Cabins for the game tests: solved by one Right, or left by Esc.
const std::vector<std::string> SolvedByRight = {"@ES"};
const std::vector<std::string> WithAVial = {"@o", "ES"};

// One whole wipe takes 5000 µs for each of the 22 by 14 cells, 1,540,000 µs in all.
constexpr std::uint64_t WipeMicros = std::uint64_t{308} * 5000;

class RunGameTest : public PlatformTest {
  protected:
    // A list of `count` cabins, all alike, with cabin `number` current.
    void makeList(int count, int number, const std::vector<std::string>& rows = SolvedByRight) {
        // Starting from a fresh GameRun drops the lives and bonus of an earlier case, so set those
        // after this call.
        run = GameRun{};
        run.levelSet.cabins.assign(static_cast<std::size_t>(count), cabinFromRows(rows));
        run.levelSet.cabinCount = static_cast<std::uint8_t>(count);
        run.startAt(number);
    }
    // Runs the game on the scripted keys; a run that waits for keys it never gets fails.
    void play(const std::string& script) {
        scriptKeys(script, 10000);
        clearPlayArea();
        EXPECT_NO_THROW(runGame(run, testView())) << script;
    }
    // The division drops the remainder, so pauses and polling don't count while they add up to
    // less than one wipe: 3,580,000 µs is 2.
    static int wipes() { return static_cast<int>(clockMicros() / WipeMicros); }
    static bool koniecShown() { return boardShowsKoniec(currentScreenImage()); }
    static bool boardWiped() {
        for (int x = 1; x <= BoardColumns; ++x) {
            for (int y = 1; y <= BoardRows; ++y) {
                if (!cellShows(x, y, Picture::Blank)) {
                    return false;
                }
            }
        }
        return true;
    }

    GameRun run;
};

// The rows of the game's table: what each result does on the last cabin and on others.
TEST_F(RunGameTest, EachResultOnTheLastCabinAndOnOthers) {
    // Row "solved 9 and 10 of 12" traced: the first Right leads to cabin 10, which is the bonus
    // cabin, so lives go from 2 to 3 and the next bonus to 15. The second Right leads to 11, and
    // Esc moves on to 12 and ends the run, with one wipe for each step.
    const struct {
        const char* name;
        int count, number, lives, nextBonus;
        const char* keys;
        int cabinAfter, livesAfter, nextBonusAfter, wipes;
        bool koniec;
    } cases[] = {
        {"one cabin solved", 1, 1, 5, 5, "Right z", 1, 5, 5, 0, true},
        {"last cabin left", 3, 3, 5, 5, "Esc z", 3, 5, 5, 0, true},
        {"Esc on 3 of 10", 10, 3, 5, 5, "Esc", 4, 5, 5, 1, false},
        {"Esc on 4 gives the life of 5", 10, 4, 5, 5, "Esc", 5, 6, 10, 1, false},
        {"no life below the start", 10, 4, 5, 0, "Esc", 5, 5, 0, 1, false},
        {"solved 9 and 10 of 12", 12, 9, 2, 10, "Right Right Esc", 12, 3, 15, 3, false},
        {"solved to the end", 3, 1, 5, 5, "Right Right Right z", 3, 5, 5, 2, true},
        {"last life on 2 of 3", 3, 2, 1, 5, "Backspace", 3, 0, 5, 2, false},
        {"last life on the last", 3, 3, 1, 5, "Backspace z", 3, 0, 5, 1, true},
        {"life given up, then solved", 2, 1, 3, 5, "Backspace Right Esc z", 2, 2, 5, 2, true},
        {"given up with no life left", 3, 2, 0, 5, "Backspace", 3, 0, 5, 2, false},
        {"no life above 255", 10, 4, 255, 5, "Esc", 5, 255, 10, 1, false},
    };
    for (const auto& c : cases) {
        // The clock has to restart for each case, or wipes() would add up the cases before.
        resetPlatform();
        openGraphics();
        makeList(c.count, c.number);
        run.lives = static_cast<std::uint8_t>(c.lives);
        run.nextBonusCabin = static_cast<std::int16_t>(c.nextBonus);
        play(c.keys);
        EXPECT_EQ(run.cabinNumber, c.cabinAfter) << c.name;
        // The number and the cabin must move together; this catches a run that changes only one of
        // them.
        EXPECT_EQ(run.currentCabin(), run.levelSet.cabinNumbered(c.cabinAfter)) << c.name;
        EXPECT_EQ(run.lives, c.livesAfter) << c.name;
        EXPECT_EQ(run.nextBonusCabin, c.nextBonusAfter) << c.name;
        EXPECT_EQ(wipes(), c.wipes) << c.name;
        EXPECT_EQ(boardWiped(), !c.koniec) << c.name;
        EXPECT_EQ(koniecShown(), c.koniec) << c.name;
    }
}

TEST_F(RunGameTest, KeyEndingTheWaitAfterKoniecStaysUnread) {
    makeList(1, 1);
    // Enter comes at 900,000 µs, well after the half-second pause, so it meets the polling wait
    // and not the pause.
    setScriptedKeys({{0, {KeyCode::Extended, ScanCode::Right}}, {900000, {KeyCode::Enter, 0}}},
                    10000);
    clearPlayArea();
    runGame(run, testView());
    EXPECT_GE(clockMicros(), 900000u);
    EXPECT_LT(clockMicros(), 900000u + PollStepMicros + 1);
    ASSERT_TRUE(keyPressed());
    EXPECT_EQ(readKey(), KeyCode::Enter);
}

TEST_F(RunGameTest, KeyDuringThePauseAfterKoniecEndsTheWaitWhenThePauseIsOver) {
    makeList(1, 1);
    play("Right Enter");
    EXPECT_EQ(clockMicros(), 500500u) << "one pass of 500 µs, then the pause of half a second";
    EXPECT_TRUE(keyPressed());
}

TEST_F(RunGameTest, GivenUpCabinStartsAgainFromItsStoredState) {
    makeList(2, 1, WithAVial);
    // Kept to show that play works on a copy: taking the vial must not reach the level set.
    const CabinGrid stored = run.levelSet.cabins.front().cells;
    run.lives = 3;
    play("Right Backspace Esc");
    EXPECT_EQ(run.lives, 2);
    EXPECT_EQ(testView().statusAt(0, 0).vialsInCabin, 1)
        << "the vial is back on the replayed board";
    EXPECT_EQ(getCell(2, 1, testView().lastPlayGrid()), Vial);
    EXPECT_EQ(run.levelSet.cabins.front().cells, stored);
}

} // namespace
} // namespace kajuta::test
