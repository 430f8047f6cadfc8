#include "play/attractors.h"
#include "play/teleports.h"

#include "mechanics_test_support.h"

namespace kajuta::test {
namespace {

class AttractorsTest : public MechanicsTest {};

// What the play loop does at the start of every pass.
void beginPass(PlayState& state) {
    state.mayMove = true;
    state.scanRight = state.scanLeft = state.scanDown = state.scanUp = true;
}

struct PullCase {
    const char* what;
    std::vector<std::string> rows;
    int endX, endY;
    bool held;
};

// A player held by an attractor ends next to it with mayMove and the scan flags cleared,
// after 100 ms per cell it was pulled over; a free player stays with every flag set.
TEST_F(AttractorsTest, PullsTowardsTheNearestOpenAttractor) {
    const std::vector<PullCase> cases = {
        {"right", {"@....>"}, 5, 1, true},
        {"left", {"<......@"}, 2, 1, true},
        {"down", {"@", ".", ".", "v"}, 1, 3, true},
        {"up", {"", "..^", "", "", "", "", "..@"}, 3, 3, true},
        {"already next to it", {"@>"}, 1, 1, true},
        {"facing away, right side", {"@...<"}, 1, 1, false},
        {"facing away, left side", {">...@"}, 5, 1, false},
        {"facing away, below", {"v", ".", "@"}, 1, 3, false},
        {"facing away, above", {"@", "^"}, 1, 1, false},
        {"a vial between", {"@..o.>"}, 1, 1, false},
        {"a pipe piece between", {"@.-..>"}, 1, 1, false},
        {"a block between", {"@", "A", "v"}, 1, 1, false},
        {"a teleport between", {"<T@"}, 3, 1, false},
        {"the exit between", {"@E>"}, 1, 1, false},
        {"an explosive between", {"@.X>"}, 1, 1, false},
        {"another attractor between", {"@.<.>"}, 1, 1, false},
        {"a wall between", {"^", "#", "@"}, 1, 3, false},
        {"nearest wins: up at 3 over right at 5", {"", "", "^", "", "", "@....>"}, 1, 4, true},
        {"nearest wins: left at 2 over down at 4", {".<.@", "", "", "", "...v"}, 3, 1, true},
        {"nearest wins: right at 3 over left at 5", {"<....@..>"}, 8, 1, true},
        {"equal distance: right before left", {"<..@..>"}, 6, 1, true},
        {"equal distance: left before down", {"<..@", "", "", "...v"}, 2, 1, true},
        {"equal distance: down before up", {"^", "", "", "@", "", "", "v"}, 1, 6, true},
        {"an empty board, player in the corner",
         {"", "", "", "", "", "", "", "", "", "", "", "", "", ".....................@"},
         22,
         14,
         false},
    };
    for (const PullCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayState state = startPlay(c.rows);
        const CabinGrid before = state.playGrid.cells;
        const int startX = state.playerX;
        const int startY = state.playerY;
        const std::uint64_t clockBefore = clockMicros();
        scanAttractors(state);
        EXPECT_EQ(state.playerX, c.endX);
        EXPECT_EQ(state.playerY, c.endY);
        EXPECT_EQ(state.mayMove, !c.held);
        const bool anyScanFlag =
            state.scanRight || state.scanLeft || state.scanDown || state.scanUp;
        if (c.held) {
            EXPECT_FALSE(anyScanFlag);
        }
        const int cellsPulled = std::abs(c.endX - startX) + std::abs(c.endY - startY);
        EXPECT_EQ(clockMicros() - clockBefore, 100000u * static_cast<unsigned>(cellsPulled));
        EXPECT_EQ(state.playGrid.cells, before);
    }
}

// The figure leaves the start cell blank and stands on the cell next to the attractor; the
// cells passed over are black again.
TEST_F(AttractorsTest, PullMovesTheFigureCellByCell) {
    PlayState state = startPlay({"", "", "", "....@", "", "", "", "", "", "", "....v"});
    const RecordingPlayView::Shown attractor = view.cell(5, 11);
    scanAttractors(state);
    EXPECT_EQ(state.playerY, 10);
    for (int y = 4; y <= 9; ++y) {
        EXPECT_TRUE(view.showsNothing(5, y)) << "row " << y;
    }
    EXPECT_TRUE(view.shows(5, 10, Picture::Player));
    EXPECT_EQ(view.cell(5, 11), attractor);
}

// A held player is found at distance 1 in every later pass and cannot walk away.
TEST_F(AttractorsTest, HeldPlayerStaysHeldInEveryPass) {
    PlayState state = startPlay({"@..>"});
    scanAttractors(state);
    ASSERT_EQ(state.playerX, 3);
    for (int pass = 0; pass < 3; ++pass) {
        beginPass(state);
        const std::uint64_t clockBefore = clockMicros();
        scanAttractors(state);
        EXPECT_FALSE(state.mayMove);
        EXPECT_EQ(state.playerX, 3);
        EXPECT_EQ(clockMicros(), clockBefore);
    }
}

// A piece pushed into the line closes it; pushed out again, the pull comes in the next scan.
TEST_F(AttractorsTest, PieceInTheLineBlocksUntilItIsGone) {
    PlayState state = startPlay({"@.-.>"});
    scanAttractors(state);
    EXPECT_TRUE(state.mayMove);
    setCell(3, 1, Empty, state.playGrid);
    setCell(3, 2, PipeH, state.playGrid);
    beginPass(state);
    scanAttractors(state);
    EXPECT_EQ(state.playerX, 4);
    EXPECT_FALSE(state.mayMove);
}

} // namespace
} // namespace kajuta::test

namespace kajuta::test {
namespace {

// A jump lands on a teleport in an attractor's line: the pull of the next pass comes before
// the landing teleport is marked, and the teleport it leaves shows its own picture.
TEST_F(AttractorsTest, PullOffATeleportLeavesTheTeleportPicture) {
    PlayState state = startPlay({"T@", "", "T....>"});
    walkTo(state, 1, 1);
    beginPass(state);
    checkTeleport(state);
    ASSERT_TRUE(state.onTeleport);
    teleportJump(state);
    ASSERT_EQ(state.playerY, 3);
    beginPass(state);
    scanAttractors(state);
    EXPECT_EQ(state.playerX, 5);
    EXPECT_TRUE(view.shows(1, 3, Picture::Teleport));
    checkTeleport(state);
    EXPECT_TRUE(view.showsOver(1, 1, Picture::Blank, Picture::Teleport))
        << "the teleport left is unmarked as always";
    EXPECT_TRUE(view.shows(1, 3, Picture::Teleport));
    EXPECT_TRUE(view.shows(5, 3, Picture::Player));
}

} // namespace
} // namespace kajuta::test
