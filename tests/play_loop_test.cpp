/*
 * Drives the play loop pass by pass with scripted keys and checks the play state and the pictures
 * reported to the view. A test turns rows of text into a cabin, sets play up, moves it on with
 * `press` (one pass per key) and `idle` (passes without a key), then reads the state. `playWhole`
 * instead queues the keys and lets playCabin run to its end. Each set-up through the fixture
 * replaces the one recording view, so picture checks belong to the play set up last.
 */
#include "play_fixture.h"

#include "platform/clock.h"

namespace kajuta::test {
namespace {

class PlayLoopTest : public PlayRulesTest {};

// The last cell is found column by column, from the top down in each: (8,3) wins over (3,4),
// though row 4 is lower, because column 8 comes later, and over (8,1) as the lower cell of the
// same column.
TEST_F(PlayLoopTest, PlayerStartsOnTheLastStartCellAndEveryStartCellIsEmptied) {
    const Cabin cabin = cabinFromRows({
        "@......@",
        "...@....",
        ".......@",
        "..@.....",
    });
    PlayState state = playOf(cabin);
    EXPECT_EQ(state.playerX, 8);
    EXPECT_EQ(state.playerY, 3);
    for (const std::string& row : playRows(state)) {
        EXPECT_EQ(row.find('@'), std::string::npos) << row;
    }
    EXPECT_TRUE(view.shows(8, 3, Picture::Player));
    for (auto [x, y] : {std::pair{1, 1}, {8, 1}, {4, 2}, {3, 4}}) {
        EXPECT_TRUE(view.showsNothing(x, y)) << x << "," << y;
    }
    EXPECT_EQ(cabin.cells.bytes[gridOffset(1, 1)], Start) << "the cabin itself is not changed";
}

TEST_F(PlayLoopTest, SetUpCountsTheVialsAndFindsTheLastSourceAndExit) {
    const Cabin cabin = cabinFromRows({
        "@o.S...E",
        "..o..S..",
        "o..E....",
    });
    // The order is again by columns: the Exit at (8,1) is kept over the one at (4,3), although
    // that lies in a later row. The vials are at (2,1), (3,2) and (1,3).
    PlayState state = playOf(cabin);
    EXPECT_EQ(state.vialsInCabin, 3);
    EXPECT_EQ(state.vialsCollected, 0);
    EXPECT_EQ(view.calls.back(), "vials 0 of 3") << "the set-up reports the vials";
    EXPECT_EQ(state.sourceX, 6);
    EXPECT_EQ(state.sourceY, 2);
    EXPECT_EQ(state.exitX, 8);
    EXPECT_EQ(state.exitY, 1);
    EXPECT_FALSE(state.done);
    EXPECT_EQ(state.passCounter, 0);
}

// A complete pipe and no vials: the exit opens only at the first key, whichever it is.
TEST_F(PlayLoopTest, ExitStaysClosedUntilTheFirstKeyAndAnyKeyOpensIt) {
    for (const char* key : {"x", "A", "D", "W", "S", "F1", "F8", "Home", "Space"}) {
        PlayState state = play({"@....SE"});
        // Forty passes run beyond the tick at pass 16, so neither waiting nor the tick may open
        // the exit.
        idle(state, 40);
        EXPECT_TRUE(view.shows(7, 1, Picture::ExitClosed)) << key;
        press(state, key);
        EXPECT_TRUE(state.connected) << key;
        EXPECT_TRUE(view.shows(7, 1, Picture::ExitOpen)) << key;
        EXPECT_EQ(state.playerX, 1) << key;
        EXPECT_EQ(playRows(state)[0].substr(0, 7), ".....SE")
            << key << ": the upper-case letters fire nothing";
    }
}

// A pass lasts 500 µs of virtual time, with a key or without: five passes are 2.5 ms.
TEST_F(PlayLoopTest, EveryPassLastsHalfAMillisecond) {
    PlayState state = play({"@"});
    const std::uint64_t before = clockMicros();
    idle(state, 3);
    press(state, "Right x");
    EXPECT_EQ(clockMicros() - before, 2500u);
    EXPECT_EQ(state.passCounter, 5);
}

// Each script ends with the key that must end play. In the last case the player goes round by row
// 2, from (1,2) to (5,2), then up to the Exit at (5,1), which leaves the pipe in row 1 in place.
TEST_F(PlayLoopTest, ResultsOfEscBackspaceAndSolving) {
    const struct {
        const char* rows;
        const char* keys;
        PlayResult result;
    } cases[] = {
        {"@..SE", "Esc", PlayResult::LeftUnsolved},
        {"@..SE", "Right Esc", PlayResult::LeftUnsolved},
        {"@..SE", "Backspace", PlayResult::GaveUp},
        {"@ES", "Right", PlayResult::Solved},
        {"@oES", "Right Right", PlayResult::Solved},
        {"@.S-E", "Down Right Right Right Right Up", PlayResult::Solved},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(playWhole(cabinFromRows({c.rows}), c.keys, true), c.result)
            << c.rows << " " << c.keys;
        EXPECT_FALSE(keyPressed()) << c.keys << ": play ends at the key that ends it";
    }
}

TEST_F(PlayLoopTest, BackspaceWipesTheBoard) {
    EXPECT_EQ(playWhole(cabinFromRows({"@#o#", "XXXX", "TTT"}), "Backspace"), PlayResult::GaveUp);
    EXPECT_EQ(view.reported("wipe"), 1);
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            ASSERT_TRUE(view.shows(x, y, Picture::Blank)) << x << "," << y;
        }
    }
}

TEST_F(PlayLoopTest, StandingOnAClosedExitGoesOnUntilTheConditionsHold) {
    // Held on the exit by the attractor, the player collects the last vial below it.
    PlayState state = play({"<ES", ".o@"});
    // These keys bring the player onto the Exit at (2,1) with the vial at (2,2) still in place.
    // Source and Exit touch, so the missing vial is all that keeps play going.
    press(state, "Up Left");
    EXPECT_EQ(state.playerX, 2);
    EXPECT_TRUE(state.onExit);
    EXPECT_TRUE(state.connected);
    EXPECT_FALSE(state.allVials);
    EXPECT_FALSE(state.done);
    press(state, "x x");
    EXPECT_FALSE(state.done);
    EXPECT_TRUE(view.shows(2, 1, Picture::ExitClosed));
    press(state, "Down");
    EXPECT_EQ(state.playerY, 1) << "held: the vial is collected without moving";
    EXPECT_EQ(playRows(state)[1].substr(0, 3), "...");
    EXPECT_TRUE(state.done);
    EXPECT_EQ(playResult(state), PlayResult::Solved);

    // The opposite case: there are no vials to collect, but the gap at (3,1) stops the trace from
    // the Source at (4,1).
    PlayState waiting = play({"@E.S"});
    press(waiting, "Right x x");
    EXPECT_TRUE(waiting.onExit);
    EXPECT_FALSE(waiting.connected);
    EXPECT_FALSE(waiting.done);
}

TEST_F(PlayLoopTest, SolvedAtTheEndOfTheFirstPassWithAKeyAfterWhichAllHold) {
    // Vial collected while standing next to the exit, the pipe already complete.
    PlayState state = play({"SE", "o@"});
    // Takes the vial at (1,2), which opens the exit at this key. The player is not on it yet, so
    // play goes on until the step up from (2,2).
    press(state, "Left");
    EXPECT_FALSE(state.done);
    EXPECT_TRUE(view.shows(2, 1, Picture::ExitOpen));
    press(state, "Right Up");
    EXPECT_TRUE(state.done);
    EXPECT_EQ(playResult(state), PlayResult::Solved);
}

// The tick of shots and blasts comes in passes 16, 48, 80, ...: a shot fired in pass 1 shows
// its dot one cell on at pass 16 and moves again at pass 48.
TEST_F(PlayLoopTest, ShotTickComesAtPassSixteenAndThenEveryThirtyTwoPasses) {
    PlayState state = play({"@"});
    auto dotAt = [this](int x) { return view.dotShown(x, 1); };
    press(state, "d");
    // The shot took pass 1, so these passes end at 15, one short of the tick. The later steps
    // reach 16, 47 and 48.
    idle(state, 14);
    EXPECT_EQ(state.passCounter, 15);
    EXPECT_FALSE(dotAt(2));
    idle(state, 1);
    EXPECT_TRUE(dotAt(2));
    idle(state, 31);
    EXPECT_TRUE(dotAt(2));
    EXPECT_FALSE(dotAt(3));
    idle(state, 1);
    EXPECT_EQ(state.passCounter, 48);
    EXPECT_FALSE(dotAt(2));
    EXPECT_TRUE(dotAt(3));
}

TEST_F(PlayLoopTest, TickKeepsItsRhythmWhenThePassCounterWraps) {
    PlayState state = play({"@"});
    // The counter starts at 65525 here. The key and nine idle passes bring it to 65535, sixteen
    // more to 15, and the last one to 16. As 65536 is a multiple of 32, the wrap does not shift
    // the rhythm.
    state.passCounter = 65535 - 10; // bit 16 set, the tick of this stretch already passed
    state.tickArmed = false;
    press(state, "d");
    idle(state, 9);
    EXPECT_EQ(state.passCounter, 65535);
    EXPECT_EQ(state.shotSlots[0].x, 1) << "no tick while bit 16 stays set";
    idle(state, 16);
    EXPECT_EQ(state.passCounter, 15);
    EXPECT_EQ(state.shotSlots[0].x, 1);
    idle(state, 1);
    EXPECT_EQ(state.shotSlots[0].x, 2) << "the tick at pass 16 after the wrap";
}

TEST_F(PlayLoopTest, KeysActByTheKeyTable) {
    const struct {
        const char* keys;
        int shotDx, shotDy;
    } shots[] = {{"d", 1, 0}, {"a", -1, 0}, {"w", 0, -1}, {"s", 0, 1}};
    for (const auto& shot : shots) {
        PlayState state = play({"", "", ".@"});
        press(state, shot.keys);
        EXPECT_TRUE(state.shotSlots[0].active) << shot.keys;
        EXPECT_EQ(state.shotSlots[0].dx, shot.shotDx) << shot.keys;
        EXPECT_EQ(state.shotSlots[0].dy, shot.shotDy) << shot.keys;
        EXPECT_FALSE(state.shotSlots[1].active);
    }
    PlayState state = play({"", "", ".@"});
    // F9, Esc and Backspace are left out: F9 reports a save, and the other two end play.
    press(state, "A D W S F1 F2 F3 F4 F5 F6 F7 F8 F10 Tab Enter code:200");
    for (const ShotSlot& slot : state.shotSlots) {
        EXPECT_FALSE(slot.active);
    }
    EXPECT_FALSE(state.done);
    EXPECT_EQ(view.reported("help"), 1) << "F1 asks for the keys of play";
    press(state, "Down Right Up Left Left");
    EXPECT_EQ(state.playerX, 1);
    EXPECT_EQ(state.playerY, 3);
}

TEST_F(PlayLoopTest, CabinWithoutStartCannotBeEntered) {
    EXPECT_EQ(playWhole(cabinFromRows({"..SE", "o"}), "Right", true), PlayResult::LeftUnsolved);
    EXPECT_TRUE(keyPressed()) << "no key is read";
    EXPECT_TRUE(view.shows(3, 1, Source)) << "the cabin is drawn";
    // The set-up alone marks play as done, and a pass on a play that is done leaves the clock
    // where it was.
    PlayState state = play({"..SE"});
    EXPECT_TRUE(state.done);
    const std::uint64_t before = clockMicros();
    press(state, "Right");
    EXPECT_EQ(clockMicros(), before) << "no pass runs";
}

TEST_F(PlayLoopTest, CabinWithoutSourceOrExitIsNeverSolved) {
    // No Source: never connected, the exit never opens.
    PlayState noSource = play({"@.E-"});
    press(noSource, "x Right Right");
    EXPECT_FALSE(noSource.connected);
    EXPECT_FALSE(noSource.done);
    EXPECT_TRUE(noSource.onExit);
    // No Exit: vials all collected, but nothing drawn for an exit and never solved.
    PlayState noExit = play({"@oS"});
    press(noExit, "x Right");
    EXPECT_TRUE(noExit.allVials);
    EXPECT_FALSE(noExit.onExit);
    EXPECT_FALSE(noExit.done);
    EXPECT_TRUE(view.shows(2, 1, Picture::Blank, true));
    EXPECT_TRUE(view.showsNothing(1, 1));
}

} // namespace
} // namespace kajuta::test
