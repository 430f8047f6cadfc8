#include "play_fixture.h"

#include "game/screen_layout.h"
#include "play/moves.h"

namespace kajuta::test {
namespace {

class MovesTest : public PlatformTest {};

TEST_F(MovesTest, ArrowsTowardsTheBorderDoNothing) {
    const struct {
        std::vector<std::string> rows;
        const char* keys;
    } cases[] = {
        {{"@"}, "Up Left"},
        {{"", "", "", "", "", "", "", "", "", "", "", "", "", ".....................@"},
         "Down Right"},
    };
    for (const auto& c : cases) {
        PlayState state = setUpPlay(cabinFromRows(c.rows), false, testView(), sessionInput());
        const int x = state.playerX;
        const int y = state.playerY;
        press(state, c.keys);
        EXPECT_EQ(state.playerX, x) << c.keys;
        EXPECT_EQ(state.playerY, y) << c.keys;
        EXPECT_TRUE(cellShows(x, y, Picture::Player)) << c.keys;
    }
}

TEST_F(MovesTest, PieceIsPushedOneCellAndThePlayerFollows) {
    for (char piece : std::string("-|7rLJAXB")) {
        clearScreen();
        PlayState state = setUpPlay(cabinFromRows({std::string("@") + piece + "."}), false,
                                    testView(), sessionInput());
        press(state, "Right");
        EXPECT_EQ(playRows(state)[0].substr(0, 3), std::string("..") + piece) << piece;
        EXPECT_EQ(state.playerX, 2) << piece;
        EXPECT_TRUE(cellShows(2, 1, Picture::Blank, true)) << piece;
        EXPECT_TRUE(cellShows(3, 1, *tileFromCharacter(piece))) << piece;
        EXPECT_TRUE(cellIsBlack(1, 1)) << piece;
    }
}

TEST_F(MovesTest, PieceIsNotPushedOntoAnythingButAnEmptyCell) {
    for (char beyond : std::string("o-|7rLJAXBTES><^v%#")) {
        PlayState state = setUpPlay(cabinFromRows({std::string("@X") + beyond}), false, testView(),
                                    sessionInput());
        press(state, "Right");
        EXPECT_EQ(playRows(state)[0].substr(0, 3), std::string(".X") + beyond) << beyond;
        EXPECT_EQ(state.playerX, 1) << beyond;
    }
}

TEST_F(MovesTest, PieceIsNotPushedOutOfTheGrid) {
    std::vector<std::string> rows(BoardRows, "");
    rows[0] = ".....................X";
    rows[1] = "....................@";
    rows[11] = ".@";
    rows[12] = ".|";
    PlayState state = setUpPlay(cabinFromRows(rows), false, testView(), sessionInput());
    press(state, "Up Right");
    EXPECT_EQ(state.playerX, 21);
    EXPECT_EQ(state.playerY, 1);
    EXPECT_EQ(playRows(state)[0].substr(20), ".X");
    rows[0] = "";
    rows[1] = "";
    PlayState lower = setUpPlay(cabinFromRows(rows), false, testView(), sessionInput());
    press(lower, "Down Down");
    EXPECT_EQ(lower.playerX, 2);
    EXPECT_EQ(lower.playerY, 13);
    EXPECT_EQ(playRows(lower)[13].substr(0, 2), ".|")
        << "pushed down to the last row, then no further";
}

TEST_F(MovesTest, StepsIntoWallsAndAttractorsAreRefused) {
    for (char tile : std::string("#><^v%")) {
        PlayState state = setUpPlay(cabinFromRows({std::string(".") + tile + ".", "", ".@"}), false,
                                    testView(), sessionInput());
        press(state, "Up Up");
        EXPECT_EQ(state.playerY, 2) << tile;
        EXPECT_EQ(playRows(state)[0][1], tile);
    }
}

TEST_F(MovesTest, PlayerWalksOntoTeleportExitAndSourceAndTheyStay) {
    const struct {
        char tile;
        TileCode code;
    } cases[] = {{'T', Teleport}, {'E', Exit}, {'S', Source}};
    for (const auto& c : cases) {
        clearScreen();
        PlayState state = setUpPlay(cabinFromRows({std::string("@") + c.tile}), false, testView(),
                                    sessionInput());
        press(state, "Right");
        EXPECT_EQ(state.playerX, 2) << c.tile;
        EXPECT_EQ(getCell(2, 1, state.playGrid), c.code) << c.tile;
    }
    // Drawn over its picture with exclusive-or (the Exit is redrawn by the exit test).
    PlayState state = setUpPlay(cabinFromRows({"@S"}), false, testView(), sessionInput());
    press(state, "Right");
    EXPECT_TRUE(cellShows(2, 1, Source, true));
}

TEST_F(MovesTest, TwoPiecesInARowAreNotPushed) {
    PlayState state = setUpPlay(cabinFromRows({"", "@-A."}), false, testView(), sessionInput());
    press(state, "Right");
    EXPECT_EQ(playRows(state)[1].substr(0, 4), ".-A.");
    EXPECT_EQ(state.playerX, 1);
}

TEST_F(MovesTest, StartBehindAPieceCountsAsFree) {
    PlayState state = playStateOn(cabinFromRows({"..X@"}));
    EXPECT_TRUE(tryMove(3, 1, 4, 1, state));
    EXPECT_EQ(gridRows(state.playGrid)[0].substr(0, 4), "...X");
    PlayState beyondBoard = playStateOn(cabinFromRows({"X"}));
    EXPECT_FALSE(tryMove(1, 1, 0, 1, beyondBoard));
}

TEST_F(MovesTest, VialIsCollectedCountedAndShownInThePanel) {
    testView().setPlace({"", StartLives, 1});
    for (bool updateStatus : {true, false}) {
        clearScreen();
        PlayState state =
            setUpPlay(cabinFromRows({"@oo"}), updateStatus, testView(), sessionInput());
        const Framebuffer before = framebuffer();
        press(state, "Right");
        EXPECT_EQ(shownStatus().vialsCollected, 1);
        EXPECT_EQ(state.playerX, 2);
        EXPECT_EQ(playRows(state)[0].substr(0, 3), "..o");
        EXPECT_TRUE(cellShows(2, 1, Picture::Blank, true));
        auto panelChanged = [&before] {
            for (int y = 360; y <= 390; ++y) {
                for (int x = 280; x <= 400; ++x) {
                    if (framebuffer()[y * ScreenWidth + x] != before[y * ScreenWidth + x]) {
                        return true;
                    }
                }
            }
            return false;
        };
        EXPECT_EQ(panelChanged(), updateStatus);
        if (updateStatus) {
            const Framebuffer shown = framebuffer();
            drawStatusValues({1, StartLives, 1, 2});
            EXPECT_EQ(framebuffer(), shown) << "the panel shows 1 <2>";
        }
    }
}

TEST_F(MovesTest, VialCountWrapsAfter255) {
    PlayState state = playStateOn(cabinFromRows({"o"}));
    state.vialsCollected = 255;
    EXPECT_TRUE(tryMove(1, 1, 2, 1, state));
    EXPECT_EQ(state.vialsCollected, 0);
}

TEST_F(MovesTest, HeldPlayerPushesAndCollectsWithoutMoving) {
    PlayState state =
        setUpPlay(cabinFromRows({".o.", ".@>", ".-.", "..."}), false, testView(), sessionInput());
    press(state, "Up Down Left");
    EXPECT_EQ(state.playerX, 2);
    EXPECT_EQ(state.playerY, 2);
    EXPECT_EQ(gridRows(state.playGrid)[0].substr(0, 3), "...");
    EXPECT_EQ(gridRows(state.playGrid)[2].substr(0, 3), "...");
    EXPECT_EQ(gridRows(state.playGrid)[3].substr(0, 3), ".-.");
    EXPECT_EQ(shownStatus().vialsCollected, 1);
    EXPECT_TRUE(cellShows(2, 2, Picture::Player));
}

} // namespace
} // namespace kajuta::test
