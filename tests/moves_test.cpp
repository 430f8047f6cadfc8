/*
 * Checks how a key press changes the board, the player's place and the picture. Boards are written
 * as rows of characters with '@' as the start; play begins a game on them, press sends arrow keys,
 * and playRows gives the grid back as text without the player. A few tests call tryMove directly,
 * with the cell to enter first and the cell behind it second. In view.shows, a last argument of
 * true asks for the player drawn over the picture.
 */
#include "play_fixture.h"

#include "play/moves.h"

namespace kajuta::test {
namespace {

class MovesTest : public PlayRulesTest {};

TEST_F(MovesTest, ArrowsTowardsTheBorderDoNothing) {
    // The player stands first in the top left corner, (1, 1), then in the bottom right one, (22,
    // 14).
    const struct {
        std::vector<std::string> rows;
        const char* keys;
    } cases[] = {
        {{"@"}, "Up Left"},
        {{"", "", "", "", "", "", "", "", "", "", "", "", "", ".....................@"},
         "Down Right"},
    };
    for (const auto& c : cases) {
        PlayState state = play(c.rows);
        const int x = state.playerX;
        const int y = state.playerY;
        press(state, c.keys);
        EXPECT_EQ(state.playerX, x) << c.keys;
        EXPECT_EQ(state.playerY, y) << c.keys;
        EXPECT_TRUE(view.shows(x, y, Picture::Player)) << c.keys;
    }
}

TEST_F(MovesTest, PieceIsPushedOneCellAndThePlayerFollows) {
    for (char piece : std::string("-|7rLJAXB")) {
        PlayState state = play({std::string("@") + piece + "."});
        press(state, "Right");
        EXPECT_EQ(playRows(state)[0].substr(0, 3), std::string("..") + piece) << piece;
        EXPECT_EQ(state.playerX, 2) << piece;
        EXPECT_TRUE(view.shows(2, 1, Picture::Blank, true)) << piece;
        EXPECT_TRUE(view.shows(3, 1, *tileFromCharacter(piece))) << piece;
        EXPECT_TRUE(view.showsNothing(1, 1)) << piece;
    }
}

TEST_F(MovesTest, PieceIsNotPushedOntoAnythingButAnEmptyCell) {
    for (char beyond : std::string("o-|7rLJAXBTES><^v%#")) {
        PlayState state = play({std::string("@X") + beyond});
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
    PlayState state = play(rows);
    // Up goes from (21, 2) to (21, 1). Right would then push the piece at (22, 1) to column 23, so
    // both stay.
    press(state, "Up Right");
    EXPECT_EQ(state.playerX, 21);
    EXPECT_EQ(state.playerY, 1);
    EXPECT_EQ(playRows(state)[0].substr(20), ".X");
    // Clearing the two upper rows removes the first '@', so play now starts at (2, 12). The first
    // Down pushes the piece from row 13 to row 14; for the second there is no row 15.
    rows[0] = "";
    rows[1] = "";
    PlayState lower = play(rows);
    press(lower, "Down Down");
    EXPECT_EQ(lower.playerX, 2);
    EXPECT_EQ(lower.playerY, 13);
    EXPECT_EQ(playRows(lower)[13].substr(0, 2), ".|")
        << "pushed down to the last row, then no further";
}

TEST_F(MovesTest, StepsIntoWallsAndAttractorsAreRefused) {
    for (char tile : std::string("#><^v%")) {
        PlayState state = play({std::string(".") + tile + ".", "", ".@"});
        // The first Up crosses the free cell to (2, 2); only the second meets the tile.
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
        PlayState state = play({std::string("@") + c.tile});
        press(state, "Right");
        EXPECT_EQ(state.playerX, 2) << c.tile;
        EXPECT_EQ(getCell(2, 1, state.playGrid), c.code) << c.tile;
    }
    // Drawn over its picture with exclusive-or (the Exit is redrawn by the exit test).
    PlayState state = play({"@S"});
    press(state, "Right");
    EXPECT_TRUE(view.shows(2, 1, Source, true));
}

TEST_F(MovesTest, TwoPiecesInARowAreNotPushed) {
    PlayState state = play({"", "@-A."});
    press(state, "Right");
    EXPECT_EQ(playRows(state)[1].substr(0, 4), ".-A.");
    EXPECT_EQ(state.playerX, 1);
}

TEST_F(MovesTest, StartBehindAPieceCountsAsFree) {
    PlayState state = stateOn(cabinFromRows({"..X@"}));
    EXPECT_TRUE(tryMove(3, 1, 4, 1, state));
    EXPECT_EQ(gridRows(state.playGrid)[0].substr(0, 4), "...X");
    PlayState beyondBoard = stateOn(cabinFromRows({"X"}));
    // (0, 1) is off the board, where getCell throws, so the edge has to be checked before the cell
    // is read.
    EXPECT_FALSE(tryMove(1, 1, 0, 1, beyondBoard));
}

TEST_F(MovesTest, VialIsCollectedCountedAndShownInThePanel) {
    for (bool updateStatus : {true, false}) {
        PlayState state = play({"@oo"}, updateStatus);
        press(state, "Right");
        EXPECT_EQ(view.vialsCollected, 1);
        EXPECT_EQ(view.vialsInCabin, 2);
        EXPECT_EQ(view.statusShown, updateStatus) << "the panel shows the vials only when asked";
        EXPECT_EQ(state.playerX, 2);
        EXPECT_EQ(playRows(state)[0].substr(0, 3), "..o");
        EXPECT_TRUE(view.shows(2, 1, Picture::Blank, true));
    }
}

TEST_F(MovesTest, VialCountWrapsAfter255) {
    PlayState state = stateOn(cabinFromRows({"o"}));
    state.vialsCollected = 255;
    // The vial at (1, 1) is taken, not pushed to (2, 1). The count goes from 255 to 0, as an 8-bit
    // number does, and the move still succeeds.
    EXPECT_TRUE(tryMove(1, 1, 2, 1, state));
    EXPECT_EQ(state.vialsCollected, 0);
}

TEST_F(MovesTest, HeldPlayerPushesAndCollectsWithoutMoving) {
    // The '>' beside the player at (2, 2) holds him. Up still takes the vial at (2, 1) and Down
    // pushes the '-' from row 3 to row 4. Left leads to a free cell, yet he stays.
    PlayState state = play({".o.", ".@>", ".-.", "..."});
    press(state, "Up Down Left");
    EXPECT_EQ(state.playerX, 2);
    EXPECT_EQ(state.playerY, 2);
    EXPECT_EQ(gridRows(state.playGrid)[0].substr(0, 3), "...");
    EXPECT_EQ(gridRows(state.playGrid)[2].substr(0, 3), "...");
    EXPECT_EQ(gridRows(state.playGrid)[3].substr(0, 3), ".-.");
    EXPECT_EQ(view.vialsCollected, 1);
    EXPECT_TRUE(view.shows(2, 2, Picture::Player));
}

} // namespace
} // namespace kajuta::test
