#include "play/shots.h"

#include "platform/failure.h"

#include "mechanics_test_support.h"

#include <algorithm>
#include <set>

namespace kajuta::test {
namespace {

class ShotsTest : public MechanicsTest {};

std::vector<BlastCell> cells(const std::vector<std::pair<int, int>>& places) {
    std::vector<BlastCell> result;
    result.reserve(places.size());
    for (const auto& [x, y] : places) {
        result.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
    }
    return result;
}

int activeShots(const PlayState& state) {
    return static_cast<int>(std::count_if(state.shotSlots.begin(), state.shotSlots.end(),
                                          [](const ShotSlot& slot) { return slot.active; }));
}

// Slots are taken first free first; with ten in flight a shot is not fired; a stopped
// shot frees its slot for the next one. Firing draws nothing.
TEST_F(ShotsTest, TenSlotsFirstFreeFirst) {
    PlayState state = startPlay({"#@"});
    const RecordingPlayView::Board before = view.board();
    fireShot(state, -1, 0);
    for (int shot = 0; shot < 9; ++shot) {
        fireShot(state, 1, 0);
    }
    EXPECT_EQ(activeShots(state), 10);
    const auto full = state.shotSlots;
    fireShot(state, 0, 1);
    for (int slot = 0; slot < ShotSlotCount; ++slot) {
        EXPECT_EQ(state.shotSlots[slot].dy, full[slot].dy);
    }
    EXPECT_EQ(view.board(), before);

    shotTick(state);
    EXPECT_FALSE(state.shotSlots[0].active) << "the shot at the wall stopped";
    EXPECT_EQ(activeShots(state), 9);
    fireShot(state, 0, 1);
    EXPECT_TRUE(state.shotSlots[0].active);
    EXPECT_EQ(state.shotSlots[0].x, 2);
    EXPECT_EQ(state.shotSlots[0].y, 1);
    EXPECT_EQ(state.shotSlots[0].dx, 0);
    EXPECT_EQ(state.shotSlots[0].dy, 1);
}

// A shot flies one cell per tick with its dot, 20 ms per tick, and stops at the edge; the
// figure at the cell it started from is never marked.
TEST_F(ShotsTest, ShotFliesCellByCellToTheEdge) {
    PlayState state = startPlay({"@"});
    const RecordingPlayView::Shown figure = view.cell(1, 1);
    fireShot(state, 1, 0);
    for (int x = 2; x <= BoardColumns; ++x) {
        const std::uint64_t clockBefore = clockMicros();
        shotTick(state);
        EXPECT_EQ(clockMicros() - clockBefore, 20000u);
        EXPECT_TRUE(view.dotShown(x, 1)) << "column " << x;
        if (x > 2) {
            EXPECT_TRUE(view.showsNothing(x - 1, 1)) << "column " << x - 1;
        }
        EXPECT_EQ(view.cell(1, 1), figure);
    }
    const std::uint64_t clockBefore = clockMicros();
    shotTick(state);
    EXPECT_EQ(clockMicros(), clockBefore);
    EXPECT_FALSE(state.shotSlots[0].active);
    EXPECT_TRUE(view.showsNothing(BoardColumns, 1));
}

TEST_F(ShotsTest, TenMovingShotsHoldTheTickFor200Ms) {
    PlayState state = startPlay({"", "", "", "", "", "", "..........@"});
    const std::int16_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int shot = 0; shot < 10; ++shot) {
        fireShot(state, steps[shot % 4][0], steps[shot % 4][1]);
    }
    const std::uint64_t clockBefore = clockMicros();
    shotTick(state);
    EXPECT_EQ(clockMicros() - clockBefore, 200000u);
}

// A shot stops at the first tile that is not Empty and leaves it as it was: next to the
// player without ever showing a dot, one cell away after one step.
TEST_F(ShotsTest, EveryOtherTileStopsAShotUnchanged) {
    for (const char tile : std::string("o-|7rLJABTES><^v%#")) {
        SCOPED_TRACE(std::string("tile ") + tile);
        PlayState state = startPlay({std::string("@") + tile, "", std::string("@.") + tile});
        // The last Start found is the player's: row 3. Row 1 keeps its Start as Empty.
        ASSERT_EQ(state.playerY, 3);
        const CabinGrid grid = state.playGrid.cells;
        const RecordingPlayView::Board before = view.board();
        fireShot(state, 1, 0);
        shotTick(state);
        EXPECT_TRUE(state.shotSlots[0].active);
        EXPECT_TRUE(view.dotShown(2, 3));
        shotTick(state);
        EXPECT_FALSE(state.shotSlots[0].active);
        EXPECT_EQ(state.playGrid.cells, grid);
        EXPECT_EQ(view.board(), before);

        placePlayer(state, 1, 1);
        fireShot(state, 1, 0);
        const std::uint64_t clockBefore = clockMicros();
        shotTick(state);
        EXPECT_FALSE(state.shotSlots[0].active);
        EXPECT_EQ(clockMicros(), clockBefore);
        EXPECT_EQ(state.playGrid.cells, grid);
        EXPECT_EQ(view.board(), before);
    }
}

TEST_F(ShotsTest, ShotFromTheEdgeOutwardsStopsAtOnce) {
    struct EdgeCase {
        int x, y, dx, dy;
    };
    for (const EdgeCase& c : std::vector<EdgeCase>{
             {22, 3, 1, 0}, {1, 5, -1, 0}, {7, 1, 0, -1}, {7, 14, 0, 1}, {22, 14, 0, 1}}) {
        PlayState state = startPlay({});
        placePlayer(state, c.x, c.y);
        view.cellPicture(c.x, c.y, Picture::Player, DrawMode::Xor);
        const RecordingPlayView::Board before = view.board();
        fireShot(state, static_cast<std::int16_t>(c.dx), static_cast<std::int16_t>(c.dy));
        shotTick(state);
        EXPECT_FALSE(state.shotSlots[0].active) << c.x << "," << c.y;
        EXPECT_EQ(view.board(), before) << c.x << "," << c.y;
    }
}

// Every tile code, and values above the last tile: the survivors keep tile and picture, the
// rest become Empty and show the blank picture.
TEST_F(ShotsTest, ClearBlastCellSparesOnlyTheSurvivors) {
    const std::set<int> survivors = {Wall,           Teleport,      Exit,        Source,
                                     AttractorRight, AttractorLeft, AttractorUp, AttractorDown};
    for (int code = 0; code <= 25; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        PlayState state = startPlay({});
        setCell(8, 6, static_cast<TileCode>(code), state.playGrid);
        if (code >= 1 && code <= PictureCount) {
            view.cellPicture(8, 6, code, DrawMode::Copy);
        }
        const RecordingPlayView::Shown before = view.cell(8, 6);
        clearBlastCell(state, 8, 6);
        if (survivors.count(code) > 0) {
            EXPECT_EQ(getCell(8, 6, state.playGrid), code);
            EXPECT_EQ(view.cell(8, 6), before);
        } else {
            EXPECT_EQ(getCell(8, 6, state.playGrid), Empty);
            EXPECT_TRUE(view.shows(8, 6, Picture::Blank));
        }
    }
}

TEST_F(ShotsTest, ClearBlastCellIgnoresCellsOffTheBoard) {
    PlayState state = startPlay({"XXXXXXXXXXXXXXXXXXXXXX"});
    const CabinGrid grid = state.playGrid.cells;
    const RecordingPlayView::Board before = view.board();
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {0, 1}, {1, 0}, {0, 0}, {23, 1}, {22, 15}, {-1, -1}, {0, 15}, {23, 0}}) {
        EXPECT_NO_THROW(
            clearBlastCell(state, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)));
    }
    EXPECT_EQ(state.playGrid.cells, grid);
    EXPECT_EQ(view.board(), before);
}

// Hit at tick k, the explosive clears its block at k + 1; the explosive diagonally next to
// it clears its own block at k + 2.
TEST_F(ShotsTest, DiagonalChainGoesOffTickByTick) {
    PlayState state = startPlay({"@.X.o", "...X", "....o"});
    fireShot(state, 1, 0);
    shotTick(state);
    shotTick(state); // k: the shot reaches (3, 1)
    EXPECT_EQ(state.pendingBlasts, cells({{3, 1}}));
    EXPECT_EQ(getCell(3, 1, state.playGrid), Explosive);

    shotTick(state); // k + 1
    EXPECT_EQ(getCell(3, 1, state.playGrid), Empty);
    EXPECT_EQ(getCell(4, 2, state.playGrid), Empty);
    EXPECT_EQ(getCell(5, 1, state.playGrid), Vial);
    EXPECT_EQ(getCell(5, 3, state.playGrid), Vial);
    EXPECT_EQ(state.pendingBlasts, cells({{4, 2}}));
    for (int x = 2; x <= 4; ++x) {
        for (int y = 1; y <= 2; ++y) {
            EXPECT_TRUE(view.shows(x, y, Picture::Blank)) << x << "," << y;
        }
    }
    EXPECT_TRUE(view.shows(5, 1, Vial));

    shotTick(state); // k + 2
    EXPECT_EQ(getCell(5, 1, state.playGrid), Empty);
    EXPECT_EQ(getCell(5, 3, state.playGrid), Empty);
    EXPECT_TRUE(view.shows(5, 3, Picture::Blank));
    EXPECT_TRUE(state.pendingBlasts.empty());
    EXPECT_TRUE(view.shows(1, 1, Picture::Player));
}

TEST_F(ShotsTest, BlastInACornerClearsTheFourCellsOnTheBoard) {
    PlayState state = startPlay({"X.@o", "oooo", "oooo"});
    fireShot(state, -1, 0);
    shotTick(state);
    shotTick(state);
    shotTick(state);
    EXPECT_EQ(state.playGrid.cells, gridFromRows({"...o", "..oo", "oooo"}));
    EXPECT_TRUE(state.pendingBlasts.empty());
}

// The tiles that survive keep their pictures; a blast over the player's cell draws the
// figure again over the blank picture.
TEST_F(ShotsTest, BlastSparesSurvivorsAndRedrawsThePlayer) {
    PlayState state = startPlay({".#TE", ".@XS", ".><^"});
    const RecordingPlayView::Board before = view.board();
    fireShot(state, 1, 0);
    shotTick(state);
    EXPECT_EQ(state.pendingBlasts, cells({{3, 2}}));
    shotTick(state);
    EXPECT_EQ(state.playGrid.cells, gridFromRows({".#TE", "...S", ".><^"}));
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {4, 1}, {4, 2}, {2, 3}, {3, 3}, {4, 3}}) {
        EXPECT_EQ(view.cell(x, y), before.cells[static_cast<std::size_t>(gridOffset(x, y))])
            << x << "," << y;
    }
    EXPECT_TRUE(view.shows(3, 2, Picture::Blank));
    EXPECT_TRUE(view.shows(2, 2, Picture::Blank, true));
}

// With the figure drawn again, the next step leaves only the blank picture behind.
TEST_F(ShotsTest, StepAfterABlastOverThePlayerLeavesNoCopyOfTheFigure) {
    PlayState state = startPlay({"@X"});
    fireShot(state, 1, 0);
    shotTick(state);
    shotTick(state);
    walkTo(state, 1, 2);
    EXPECT_TRUE(view.shows(1, 1, Picture::Blank));
    EXPECT_TRUE(view.shows(1, 2, Picture::Blank, true));
}

// A teleport survives, so a blast over a player standing on one draws nothing there.
TEST_F(ShotsTest, BlastOverAPlayerOnATeleportLeavesItsPicture) {
    PlayState state = startPlay({"TX"});
    placePlayer(state, 1, 1);
    checkTeleport(state);
    const RecordingPlayView::Shown marked = view.cell(1, 1);
    state.pendingBlasts = cells({{2, 1}});
    shotTick(state);
    EXPECT_EQ(view.cell(1, 1), marked);
    EXPECT_EQ(getCell(2, 1, state.playGrid), Empty);
}

// Two shots on one explosive record it twice; the explosives they set off are listed once.
TEST_F(ShotsTest, TwoShotsOnOneExplosive) {
    PlayState state = startPlay({"@XX", "ooo"});
    fireShot(state, 1, 0);
    fireShot(state, 1, 0);
    shotTick(state);
    EXPECT_EQ(state.pendingBlasts, cells({{2, 1}, {2, 1}}));
    shotTick(state);
    EXPECT_EQ(state.pendingBlasts, cells({{3, 1}}));
    EXPECT_EQ(state.playGrid.cells, gridFromRows({}));
    shotTick(state);
    EXPECT_TRUE(state.pendingBlasts.empty());
}

// The explosives a tick sets off are listed in the order the blasts find them, each once;
// the blasting explosives themselves are still Explosive when the neighbours are looked at.
TEST_F(ShotsTest, NextBlastsKeepTheOrderOfDiscovery) {
    PlayState state = startPlay({"", "", "", "...XXXX", "...XXXX", "...XXXX", "", "", "@"});
    state.pendingBlasts = cells({{5, 5}, {6, 5}});
    shotTick(state);
    EXPECT_EQ(state.pendingBlasts, cells({{4, 4},
                                          {5, 4},
                                          {6, 4},
                                          {4, 5},
                                          {6, 5},
                                          {4, 6},
                                          {5, 6},
                                          {6, 6},
                                          {7, 4},
                                          {5, 5},
                                          {7, 5},
                                          {7, 6}}));
}

int distanceToNearest(int x, int y, const std::vector<BlastCell>& sources) {
    int nearest = 1000;
    for (const BlastCell& source : sources) {
        nearest = std::min(nearest, std::max(std::abs(x - source.x), std::abs(y - source.y)));
    }
    return nearest;
}

// A board full of explosives set off at four places burns ring by ring: after tick t the
// pending blasts are exactly the explosives t cells from the nearest place, and every cell
// nearer is cleared. The third ring holds 96 cells.
TEST_F(ShotsTest, LargeFieldBurnsRingByRing) {
    std::vector<std::string> rows(BoardRows, std::string(BoardColumns, 'X'));
    rows[13][0] = '@';
    PlayState state = startPlay(rows);
    const std::vector<BlastCell> sources = cells({{6, 4}, {17, 4}, {6, 11}, {17, 11}});
    state.pendingBlasts = sources;
    std::size_t largest = 0;
    int ticks = 0;
    while (!state.pendingBlasts.empty()) {
        const std::uint64_t clockBefore = clockMicros();
        shotTick(state);
        ++ticks;
        EXPECT_EQ(clockMicros(), clockBefore);
        std::set<std::pair<int, int>> expected;
        for (int x = 1; x <= BoardColumns; ++x) {
            for (int y = 1; y <= BoardRows; ++y) {
                const int distance = distanceToNearest(x, y, sources);
                const bool explosive = !(x == 1 && y == 14);
                if (explosive && distance == ticks) {
                    expected.insert({x, y});
                }
                EXPECT_EQ(getCell(x, y, state.playGrid) == Empty, distance <= ticks || !explosive)
                    << "tick " << ticks << " cell " << x << "," << y;
            }
        }
        std::set<std::pair<int, int>> pending;
        for (const BlastCell& cell : state.pendingBlasts) {
            pending.insert({cell.x, cell.y});
        }
        EXPECT_EQ(pending.size(), state.pendingBlasts.size()) << "listed once each";
        EXPECT_EQ(pending, expected) << "tick " << ticks;
        largest = std::max(largest, state.pendingBlasts.size());
    }
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(largest, 96u);
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            if (x == 1 && y == 14) {
                EXPECT_TRUE(view.shows(x, y, Picture::Blank, true));
            } else {
                EXPECT_TRUE(view.shows(x, y, Picture::Blank)) << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace kajuta::test
