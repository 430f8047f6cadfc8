#include "play/teleports.h"

#include "mechanics_test_support.h"

namespace kajuta::test {
namespace {

class TeleportsTest : public MechanicsTest {};

struct Place {
    int x, y;
};

void expectTable(const PlayState& state, const std::vector<Place>& places) {
    ASSERT_EQ(state.teleportTable.size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(state.teleportTable[i].ordinal, i + 1);
        EXPECT_EQ(state.teleportTable[i].x, places[i].x) << "entry " << i + 1;
        EXPECT_EQ(state.teleportTable[i].y, places[i].y) << "entry " << i + 1;
    }
}

// Column by column from the left, top to bottom within a column.
TEST_F(TeleportsTest, TableIsNumberedInScanOrder) {
    const PlayState state = startPlay({".........T", "..T", "", "", "..T"});
    expectTable(state, {{3, 2}, {3, 5}, {10, 1}});
}

TEST_F(TeleportsTest, EmptyCabinHasAnEmptyTable) {
    PlayState state = startPlay({"@"});
    state.teleportTable.push_back({1, 4, 4}); // left over from an earlier build
    buildTeleportTable(state);
    expectTable(state, {});
}

// Every teleport of a crowded cabin gets an entry, in the same scan order.
TEST_F(TeleportsTest, TableTakesEveryTeleportOfAFullCabin) {
    std::vector<std::string> rows(BoardRows, std::string(BoardColumns, 'T'));
    rows[0][0] = '@';
    PlayState state = startPlay(rows);
    std::vector<Place> places;
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            if (x != 1 || y != 1) {
                places.push_back({x, y});
            }
        }
    }
    expectTable(state, places);
    placePlayer(state, 22, 13);
    teleportJump(state);
    EXPECT_EQ(state.playerX, 22);
    EXPECT_EQ(state.playerY, 14);
    teleportJump(state);
    EXPECT_EQ(state.playerX, 1);
    EXPECT_EQ(state.playerY, 2);
}

// Space moves on through the table and from the last entry back to the first; the cell left
// shows the teleport and the new one the player on a teleport.
TEST_F(TeleportsTest, JumpGoesToTheNextEntryAndWraps) {
    PlayState state = startPlay({".........T", "..T", "", "", "..T"});
    placePlayer(state, 3, 2);
    const std::vector<Place> route = {{3, 5}, {10, 1}, {3, 2}, {3, 5}};
    Place from{3, 2};
    for (const Place& to : route) {
        teleportJump(state);
        EXPECT_EQ(state.playerX, to.x);
        EXPECT_EQ(state.playerY, to.y);
        EXPECT_TRUE(view.shows(from.x, from.y, Picture::Teleport));
        EXPECT_TRUE(view.shows(to.x, to.y, Picture::PlayerOnTeleport));
        from = to;
    }
}

TEST_F(TeleportsTest, JumpOnASingleTeleportStaysAndShowsThePlayerOnIt) {
    PlayState state = startPlay({"..T"});
    placePlayer(state, 3, 1);
    teleportJump(state);
    EXPECT_EQ(state.playerX, 3);
    EXPECT_EQ(state.playerY, 1);
    EXPECT_TRUE(view.shows(3, 1, Picture::PlayerOnTeleport));
}

TEST_F(TeleportsTest, JumpOffATeleportDoesNothing) {
    for (const std::vector<std::string>& rows :
         {std::vector<std::string>{"@.T..T"}, std::vector<std::string>{"@"}}) {
        PlayState state = startPlay(rows);
        const RecordingPlayView::Board before = view.board();
        teleportJump(state);
        EXPECT_EQ(state.playerX, 1);
        EXPECT_EQ(state.playerY, 1);
        EXPECT_EQ(view.board(), before);
    }
}

// A teleport cell that became Empty (as after a save made there) keeps its entry.
TEST_F(TeleportsTest, EntryOutlivesItsTile) {
    PlayState state = startPlay({"T.T"});
    setCell(1, 1, Empty, state.playGrid);
    placePlayer(state, 1, 1);
    teleportJump(state);
    EXPECT_EQ(state.playerX, 3);
    teleportJump(state);
    EXPECT_EQ(state.playerX, 1);
}

// Arriving on a teleport marks it once; leaving it shows the teleport again.
TEST_F(TeleportsTest, CheckMarksAndUnmarks) {
    PlayState state = startPlay({"@T.T"});
    checkTeleport(state);
    EXPECT_FALSE(state.onTeleport);

    walkTo(state, 2, 1);
    checkTeleport(state);
    EXPECT_TRUE(state.onTeleport);
    EXPECT_EQ(state.onTeleportX, 2);
    EXPECT_EQ(state.onTeleportY, 1);
    EXPECT_EQ(state.onTeleportOrdinal, 1);
    EXPECT_TRUE(view.showsOver(2, 1, Picture::Blank, Picture::PlayerOnTeleport));
    const RecordingPlayView::Board onIt = view.board();
    checkTeleport(state);
    EXPECT_EQ(view.board(), onIt);

    walkTo(state, 3, 1);
    checkTeleport(state);
    EXPECT_FALSE(state.onTeleport);
    EXPECT_TRUE(view.showsOver(2, 1, Picture::Blank, Picture::Teleport));
    EXPECT_TRUE(view.shows(3, 1, Picture::Player));
}

// Stepping onto a later teleport takes one pass; onto an earlier one, two.
TEST_F(TeleportsTest, WalkingBetweenNeighbouringTeleports) {
    PlayState state = startPlay({"TT"});
    placePlayer(state, 1, 1);
    checkTeleport(state);
    ASSERT_EQ(state.onTeleportOrdinal, 1);

    walkTo(state, 2, 1);
    checkTeleport(state);
    EXPECT_TRUE(state.onTeleport);
    EXPECT_EQ(state.onTeleportOrdinal, 2);
    EXPECT_TRUE(view.showsOver(1, 1, Picture::Blank, Picture::Teleport));
    EXPECT_TRUE(view.showsOver(2, 1, Picture::Blank, Picture::PlayerOnTeleport));

    walkTo(state, 1, 1);
    checkTeleport(state);
    EXPECT_FALSE(state.onTeleport);
    checkTeleport(state);
    EXPECT_TRUE(state.onTeleport);
    EXPECT_EQ(state.onTeleportOrdinal, 1);
}

// After a jump the passes bring the marks up to date: the teleport left is unmarked and the
// new one marked, which leaves the pictures of the jump on the screen.
TEST_F(TeleportsTest, CheckAfterAJumpKeepsThePictures) {
    PlayState state = startPlay({"T.T"});
    placePlayer(state, 3, 1);
    checkTeleport(state);
    ASSERT_EQ(state.onTeleportOrdinal, 2);
    teleportJump(state);
    ASSERT_EQ(state.playerX, 1);
    checkTeleport(state); // entry 1 is the player's, but entry 2 is still marked
    checkTeleport(state);
    EXPECT_TRUE(state.onTeleport);
    EXPECT_EQ(state.onTeleportOrdinal, 1);
    EXPECT_TRUE(view.showsOver(3, 1, Picture::Blank, Picture::Teleport));
    EXPECT_TRUE(view.showsOver(1, 1, Picture::Blank, Picture::PlayerOnTeleport));
}

} // namespace
} // namespace kajuta::test
