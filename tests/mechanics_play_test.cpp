// Attractors, teleports, shots and blasts through the passes of the play loop.
#include "play_fixture.h"

#include "files/level_set.h"
#include "platform/clock.h"

namespace kajuta::test {
namespace {

class MechanicsPlayTest : public PlayRulesTest {};

// Passes until the counter reaches `pass`.
void idleUntil(PlayState& state, int pass) {
    idle(state, pass - state.passCounter);
}

// A shot fired in pass 1 moves at pass 16 and reaches the explosive at pass 48 (tick k); its
// block is cleared at pass 80 (k + 1), the block of the explosive diagonally next to it at
// pass 112 (k + 2).
TEST_F(MechanicsPlayTest, ChainGoesOffAtTheTicksAfterTheHit) {
    PlayState state = play({"@.X.o", "...X", "....o"});
    press(state, "d");
    idleUntil(state, 48);
    EXPECT_EQ(state.pendingBlasts.size(), 1u);
    idleUntil(state, 79);
    EXPECT_EQ(playRows(state)[0].substr(0, 5), "..X.o");
    idleUntil(state, 80);
    EXPECT_EQ(playRows(state)[0].substr(0, 5), "....o");
    EXPECT_EQ(playRows(state)[1].substr(0, 5), ".....");
    EXPECT_EQ(playRows(state)[2].substr(0, 5), "....o");
    EXPECT_TRUE(view.shows(3, 1, Picture::Blank));
    idleUntil(state, 111);
    EXPECT_EQ(playRows(state)[2].substr(0, 5), "....o");
    idleUntil(state, 112);
    EXPECT_EQ(playRows(state)[0].substr(0, 5), ".....");
    EXPECT_EQ(playRows(state)[2].substr(0, 5), ".....");
    EXPECT_TRUE(view.shows(5, 3, Picture::Blank));
    EXPECT_TRUE(state.pendingBlasts.empty());
    EXPECT_TRUE(view.shows(1, 1, Picture::Player)) << "the figure is where it was";
}

// The pull comes in the first pass, before any key, at 100 ms a cell.
TEST_F(MechanicsPlayTest, PullComesInTheFirstPassBeforeAnyKey) {
    PlayState state = play({"@...>"});
    const std::uint64_t before = clockMicros();
    idle(state, 1);
    EXPECT_EQ(state.playerX, 4);
    EXPECT_EQ(clockMicros() - before, 300500u) << "three cells of 100 ms and one pass of 500 µs";
    EXPECT_TRUE(view.shows(4, 1, Picture::Player));
    EXPECT_TRUE(view.showsNothing(1, 1));
}

// A step into the line of an attractor: the pull comes in the next pass, and the arrow key
// of that pass does not move the player.
TEST_F(MechanicsPlayTest, SteppingIntoTheLineIsPulledNextPassAndHeld) {
    PlayState state = play({".@", "....>"});
    press(state, "Down");
    EXPECT_EQ(state.playerY, 2);
    EXPECT_EQ(state.playerX, 2);
    press(state, "Left");
    EXPECT_EQ(state.playerX, 4);
    EXPECT_EQ(state.playerY, 2);
    press(state, "Left Up Down");
    EXPECT_EQ(state.playerX, 4);
    EXPECT_EQ(state.playerY, 2);
}

// Walking onto a teleport marks it in the next pass; Space jumps at once, and the passes after
// keep the pictures of the jump. Space again moves on, from the last to the first.
TEST_F(MechanicsPlayTest, TeleportPicturesThroughThePasses) {
    PlayState state = play({"@T..T", "", "....T"});
    press(state, "Right");
    EXPECT_TRUE(view.shows(2, 1, Picture::Teleport, true));
    idle(state, 1);
    EXPECT_TRUE(view.showsOver(2, 1, Picture::Blank, Picture::PlayerOnTeleport));
    press(state, "Space");
    EXPECT_EQ(state.playerX, 5);
    EXPECT_EQ(state.playerY, 1);
    EXPECT_TRUE(view.shows(2, 1, Picture::Teleport)) << "the jump copies the pictures";
    EXPECT_TRUE(view.shows(5, 1, Picture::PlayerOnTeleport));
    idle(state, 2);
    EXPECT_TRUE(view.showsOver(2, 1, Picture::Blank, Picture::Teleport));
    EXPECT_TRUE(view.showsOver(5, 1, Picture::Blank, Picture::PlayerOnTeleport));
    EXPECT_TRUE(state.onTeleport);
    EXPECT_EQ(state.onTeleportOrdinal, 2);
    press(state, "Space Space");
    EXPECT_EQ(state.playerX, 2);
    EXPECT_EQ(state.playerY, 1);
    idle(state, 2);
    EXPECT_TRUE(view.showsOver(2, 1, Picture::Blank, Picture::PlayerOnTeleport));
    EXPECT_TRUE(view.showsOver(5, 1, Picture::Blank, Picture::Teleport));
    EXPECT_TRUE(view.showsOver(5, 3, Picture::Blank, Picture::Teleport));
}

// A blast over the player draws the figure again, so walking away leaves a blank cell.
TEST_F(MechanicsPlayTest, BlastOverThePlayerLeavesNoFigureBehind) {
    PlayState state = play({"@X"});
    press(state, "d");
    idleUntil(state, 48);
    EXPECT_TRUE(view.shows(1, 1, Picture::Blank, true));
    press(state, "Down");
    EXPECT_TRUE(view.shows(1, 1, Picture::Blank));
    EXPECT_TRUE(view.shows(1, 2, Picture::Blank, true));
}

// The real program, from the menu's "Start": a shot sets off an explosive that breaks two
// brittle walls, the player walks through the gap onto a teleport, jumps, and the attractor
// in the row it lands in pulls it along. The last screen shows each step's pictures.
TEST_F(MechanicsPlayTest, ShotTeleportAndPullInTheRealProgram) {
    GameDir game;
    const Bytes defaultSet = readBytes(game.path() / "DANE" / "morvi.gra");
    LevelSet written = levelSetOf({cabinFromRows({"@.X%.T", "..%#", "", "", "<........T"})});
    written.reservedByte = defaultSet.at(12);
    const Bytes levelSet = levelSetBytes(written, false, "");
    writeText(game.path() / "DANE" / "morvi.gra", std::string(levelSet.begin(), levelSet.end()));

    const RunResult run = runProgram(game.path(),
                                     ToMenu + "Enter\n+2000 d\n+300 Right Right Right Right Right\n"
                                              "+100 Space\n",
                                     "--linger 3000 --screenshot shot.png");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const ScreenImage shot = readPng(game.path() / "shot.png");
    ASSERT_EQ(shot.width, 640);
    auto shows = [&](int x, int y, const CellImage& expected) {
        for (int row = 0; row < 20; ++row) {
            for (int column = 0; column < 20; ++column) {
                if (colourAt(shot, 160 + 20 * x + column, 20 * y + row) !=
                    expected[cellImageIndex(column, row)]) {
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_TRUE(shows(4, 1, expectedCell(Picture::Blank))) << "brittle wall blown away";
    EXPECT_TRUE(shows(3, 2, expectedCell(Picture::Blank))) << "brittle wall blown away";
    EXPECT_TRUE(shows(4, 2, expectedCell(Wall))) << "the wall stands";
    EXPECT_TRUE(shows(6, 1, expectedCell(Picture::Teleport)));
    // The pull comes in the pass after the jump, before the landing teleport is marked: the
    // teleport it leaves shows its own picture, not a figure erased from the jump's picture.
    EXPECT_TRUE(shows(10, 5, expectedCell(Picture::Teleport)));
    EXPECT_TRUE(shows(2, 5, expectedCell(Picture::Player)));
    EXPECT_TRUE(shows(1, 5, expectedCell(AttractorLeft)));
}

} // namespace
} // namespace kajuta::test
