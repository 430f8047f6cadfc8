/*
 * Checks the cabin data and its text form. Cabins are held in a list and looked up by number;
 * GameRun picks the board to play from that list or from a saved cabin that stands in for one of
 * them. The text tests send grids through formatCabins and back through parseCabinText, and check
 * that bad text gives an error and no cabins.
 */
#include "model/cabin.h"
#include "model/cabin_text.h"
#include "model/game_run.h"
#include "platform/failure.h"

#include "test_support.h"

namespace kajuta::test {
namespace {

class CabinListTest : public PlatformTest {};

TEST_F(CabinListTest, NewLevelSetIsOneEmptyCabinAndCountsNone) {
    const LevelSet set;
    ASSERT_EQ(set.cabins.size(), 1u);
    EXPECT_EQ(set.cabins.front().cells, CabinGrid{});
    EXPECT_EQ(set.cabinCount, 0) << "the code that fills the list sets the count";
}

TEST_F(CabinListTest, AppendPutsTheNewCabinLastAndLeavesTheCount) {
    LevelSet set;
    set.cabinCount = 1;
    for (int n = 2; n <= 5; ++n) {
        Cabin& added = appendCabin(set);
        EXPECT_EQ(added.cells, CabinGrid{});
        setCell(n, 1, Wall, added);
    }
    EXPECT_EQ(set.cabinCount, 1);
    ASSERT_EQ(set.cabins.size(), 5u);
    for (int n = 2; n <= 5; ++n) {
        // The lookup goes by the list and not by cabinCount, which is still 1 here. Numbers start
        // at 1; 0 and 6, just outside the five cabins, give null.
        ASSERT_NE(set.cabinNumbered(n), nullptr);
        EXPECT_EQ(getCell(n, 1, *set.cabinNumbered(n)), Wall) << "cabin " << n;
    }
    EXPECT_EQ(set.cabinNumbered(0), nullptr);
    EXPECT_EQ(set.cabinNumbered(6), nullptr);
}

TEST_F(CabinListTest, SavedCabinIsPlayedInPlaceOfItsNumberThenTheListGoesOn) {
    GameRun run;
    run.levelSet.cabins.assign(3, Cabin{});
    run.levelSet.cabinCount = 3;
    for (int n = 1; n <= 3; ++n) {
        setCell(1, n, Wall, *run.levelSet.cabinNumbered(n));
    }
    Cabin saved;
    setCell(5, 5, Vial, saved);
    run.cabinNumber = 2;
    run.savedCabin = saved;
    // Compares addresses: the board played is the one held in savedCabin, not a copy. It replaces
    // cabin 2 until moveOn, after which cabin 3 comes from the list.
    EXPECT_EQ(run.currentCabin(), &*run.savedCabin);
    run.moveOn();
    EXPECT_EQ(run.cabinNumber, 3);
    EXPECT_EQ(run.currentCabin(), run.levelSet.cabinNumbered(3));
    run.savedCabin = saved;
    run.startAt(1);
    EXPECT_FALSE(run.savedCabin.has_value()) << "a game started afresh leaves the saved board";
    EXPECT_EQ(run.currentCabin(), run.levelSet.cabinNumbered(1));
}

TEST_F(CabinListTest, CellsAreStoredColumnByColumn) {
    Cabin cabin;
    setCell(2, 1, Vial, cabin);
    // The byte index is (x - 1) * 14 + (y - 1): (2, 1) is at 14, (22, 14) at 21 * 14 + 13 = 307
    // and (1, 14) at 13.
    CabinGrid expected;
    expected.bytes[14] = Vial;
    EXPECT_EQ(cabin.cells, expected);
    cabin.cells.bytes[307] = Exit;
    EXPECT_EQ(getCell(22, 14, cabin), Exit);
    cabin.cells.bytes[13] = Source;
    EXPECT_EQ(getCell(1, 14, cabin), Source);
}

TEST_F(CabinListTest, CellAccessOffTheBoardIsARuntimeError) {
    Cabin cabin;
    for (auto [x, y] : {std::pair{0, 1}, {23, 1}, {1, 0}, {1, 15}, {-1, -1}}) {
        EXPECT_THROW(getCell(x, y, cabin), RuntimeError) << x << "," << y;
        EXPECT_THROW(setCell(x, y, Wall, cabin), RuntimeError) << x << "," << y;
    }
}

TEST(CabinTextTest, EveryTileCharacterRoundTrips) {
    for (int tile = 0; tile <= HighestTile; ++tile) {
        const char c = tileCharacter(static_cast<TileCode>(tile));
        ASSERT_TRUE(tileFromCharacter(c).has_value()) << tile;
        // Two tiles that shared a character would fail here, since the character gives back only
        // one code.
        EXPECT_EQ(*tileFromCharacter(c), tile);
    }
}

TEST(CabinTextTest, FormatThenParseGivesTheSameGrids) {
    TextCabin first{"Pierwsza", {}};
    TextCabin second{"Druga", {}};
    for (int i = 0; i < GridBytes; ++i) {
        first.grid.bytes[static_cast<std::size_t>(i)] = static_cast<TileCode>(i % 21);
        // 7 and 256 have no common factor, so the first 256 cells take each byte value once.
        // Values that are no tile must survive the text form as well.
        second.grid.bytes[static_cast<std::size_t>(i)] = static_cast<TileCode>((i * 7) % 256);
    }
    const CabinTextResult parsed =
        parseCabinText("# a level set\n" + formatCabins({first, second}));
    ASSERT_FALSE(parsed.error.has_value()) << *parsed.error;
    ASSERT_EQ(parsed.cabins.size(), 2u);
    EXPECT_EQ(parsed.cabins[0].name, "Pierwsza");
    EXPECT_EQ(parsed.cabins[0].grid, first.grid);
    EXPECT_EQ(parsed.cabins[1].grid, second.grid);
}

TEST(CabinTextTest, BadTextIsRefusedWithItsLine) {
    const std::string row = std::string(22, '.') + "\n";
    std::string rows;
    for (int i = 0; i < 14; ++i) {
        rows += row;
    }
    // Each row in rows is 23 characters with its newline, so rows.substr(23) leaves 13 rows to
    // follow the one with '?'. That cabin has all 14, and what it lacks is the raw line. In the
    // 'Q' case 21 dots and the letter make 22 characters, so the length passes and the character
    // is at fault.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"hello\n", "line 1: expected"},
        {"cabin A\n" + row + row, "line 3: the cabin ends after 2 of 14 rows"},
        {"cabin A\n" + std::string(21, '.') + "\n", "line 2: a row must have 22 characters"},
        {"cabin A\n" + std::string(21, '.') + "Q\n", "line 2: unknown tile character 'Q'"},
        {"cabin A\n?" + std::string(21, '.') + "\n" + rows.substr(23), "expected \"raw X Y N\""},
    };
    for (const auto& c : cases) {
        const CabinTextResult parsed = parseCabinText(c.text);
        ASSERT_TRUE(parsed.error.has_value()) << c.text;
        EXPECT_NE(parsed.error->find(c.error), std::string::npos) << *parsed.error;
        EXPECT_TRUE(parsed.cabins.empty());
    }
}

} // namespace
} // namespace kajuta::test
