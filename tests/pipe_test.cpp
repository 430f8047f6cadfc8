#include "play_fixture.h"

#include "play/pipe.h"

namespace kajuta::test {
namespace {

class PipeTest : public PlayRulesTest {};

struct Step {
    int dx, dy;
};
constexpr Step Right{1, 0}, Left{-1, 0}, Down{0, 1}, Up{0, -1};
constexpr Step NoTurn{0, 0};

bool sameStep(Step a, Step b) {
    return a.dx == b.dx && a.dy == b.dy;
}

// Every entry of the turn table: the Source sends the trace into the piece moving in
// `moving`; an Exit is put on each other side of the piece in turn, and the trace must reach
// exactly the side the table names.
TEST_F(PipeTest, TurnTableEntries) {
    const struct {
        char piece;
        Step moving;
        Step leaves;
    } table[] = {
        {'-', Right, Right},  {'-', Left, Left},   {'-', Down, NoTurn}, {'-', Up, NoTurn},
        {'|', Right, NoTurn}, {'|', Left, NoTurn}, {'|', Down, Down},   {'|', Up, Up},
        {'7', Right, Down},   {'7', Left, NoTurn}, {'7', Down, NoTurn}, {'7', Up, Left},
        {'r', Right, NoTurn}, {'r', Left, Down},   {'r', Down, NoTurn}, {'r', Up, Right},
        {'L', Right, NoTurn}, {'L', Left, Up},     {'L', Down, Right},  {'L', Up, NoTurn},
        {'J', Right, Up},     {'J', Left, NoTurn}, {'J', Down, Left},   {'J', Up, NoTurn},
    };
    const int pieceX = 11;
    const int pieceY = 7;
    for (const auto& entry : table) {
        for (Step side : {Right, Left, Down, Up}) {
            if (side.dx == -entry.moving.dx && side.dy == -entry.moving.dy) {
                continue; // the Source's side
            }
            Cabin cabin = cabinFromRows({"@"});
            setCell(pieceX, pieceY, *tileFromCharacter(entry.piece), cabin);
            setCell(pieceX - entry.moving.dx, pieceY - entry.moving.dy, Source, cabin);
            setCell(pieceX + side.dx, pieceY + side.dy, Exit, cabin);
            PlayState state = playOf(cabin);
            tracePipe(state);
            EXPECT_EQ(state.connected, sameStep(side, entry.leaves))
                << entry.piece << " moving " << entry.moving.dx << "," << entry.moving.dy
                << " exit at side " << side.dx << "," << side.dy;
        }
    }
}

TEST_F(PipeTest, TraceFollowsALongPipeAndEndsAtAnythingElse) {
    const struct {
        std::vector<std::string> rows;
        bool connected;
    } cases[] = {
        {{"@", "S-7", "..|", "..L--E"}, true},
        {{"@", "S-7", "..|", "..L-oE"}, false},    // a vial ends the trace
        {{"@", "S-7", "..|", "..L-AE"}, false},    // so does a block
        {{"@", "S|E"}, false},                     // a piece with no end facing the Source
        {{"@", "rS-E"}, true},                     // pipes on both sides of the Source
        {{"@", "..E", "..|", "..S", "..-"}, true}, // the pipe leaves upwards
        {{"@", "-S", "|", "E"}, false},
        {{"@", "", "SE"}, true}, // the Exit next to the Source
        {{"@", "", "S.E"}, false},
        {{"", "..7", "S-J", "", "", "", "", "", "", "", "", "", "", "@"}, false},
        {{".....E", ".....|", "S----J", "@"}, true},
        {{"|", "S", "@"}, false}, // the pipe runs off the top edge
        {{"S", "", "@"}, false},  // the trace runs off the board
    };
    for (const auto& c : cases) {
        PlayState state = play(c.rows);
        tracePipe(state);
        std::string shown;
        for (const std::string& row : c.rows) {
            shown += row + "/";
        }
        EXPECT_EQ(state.connected, c.connected) << shown;
    }
}

TEST_F(PipeTest, AnyExitConnectsButOnlyTheLastFoundIsDrawnAndCounts) {
    // Exits at (1,3) and (5,1); the pipe reaches the first, the set-up keeps the second.
    PlayState state = play({"@...E", "", "ES"});
    EXPECT_EQ(state.exitX, 5);
    press(state, "x");
    EXPECT_TRUE(state.connected);
    EXPECT_TRUE(view.shows(5, 1, Picture::ExitOpen));
    EXPECT_TRUE(view.shows(1, 3, Exit)) << "the first exit keeps its closed picture";
    press(state, "Down Down");
    EXPECT_EQ(state.playerY, 3);
    EXPECT_FALSE(state.onExit) << "standing on an exit the set-up did not keep";
    EXPECT_FALSE(state.done);
}

TEST_F(PipeTest, ExitOpensAtTheKeyThatCompletesBothConditions) {
    // The pipe is complete; the vial is missing until the second key.
    PlayState state = play({"S-E", "", "@o"});
    press(state, "x");
    EXPECT_TRUE(state.connected);
    EXPECT_FALSE(state.allVials);
    EXPECT_TRUE(view.shows(3, 1, Picture::ExitClosed));
    press(state, "Right");
    EXPECT_TRUE(state.allVials);
    EXPECT_TRUE(view.shows(3, 1, Picture::ExitOpen));
    // Pushing a piece out of the pipe closes it again at that key.
    PlayState broken = play({".@", "S-E"});
    press(broken, "x");
    EXPECT_TRUE(view.shows(3, 2, Picture::ExitOpen));
    press(broken, "Down");
    EXPECT_EQ(playRows(broken)[1].substr(0, 3), "S.E");
    EXPECT_FALSE(broken.connected);
    EXPECT_TRUE(view.shows(3, 2, Picture::ExitClosed));
}

// A blast clears the piece of a connected pipe; the exit stays open until the next key.
TEST_F(PipeTest, BlastBreakingThePipeLeavesTheExitOpenUntilTheNextKey) {
    PlayState state = play({"", "", "...S-E", "....X..@"});
    press(state, "a");
    EXPECT_TRUE(state.connected);
    EXPECT_TRUE(view.shows(6, 3, Picture::ExitOpen));
    idle(state, 200);
    EXPECT_EQ(playRows(state)[2].substr(0, 6), "...S.E");
    EXPECT_TRUE(state.connected);
    EXPECT_TRUE(view.shows(6, 3, Picture::ExitOpen));
    press(state, "x");
    EXPECT_FALSE(state.connected);
    EXPECT_TRUE(view.shows(6, 3, Picture::ExitClosed));
}

} // namespace
} // namespace kajuta::test
