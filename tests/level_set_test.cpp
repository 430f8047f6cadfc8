#include "files/level_set.h"

#include "dialogs/boxes.h"
#include "dialogs/prompt.h"
#include "files/file_messages.h"
#include "files_fixture.h"

#include <random>

namespace kajuta::test {
namespace {

using LevelSetTest = GameFilesTest;

LevelSetHeader unscrambledHeaderOf(const Bytes& file) {
    LevelSetHeader header{};
    std::copy_n(file.begin() + 1, HeaderCharacters, header.begin());
    unscrambleHeader(header);
    return header;
}

std::string headerText(const LevelSetHeader& header) {
    return std::string(header.begin(), header.end());
}

// Writes a file whose header holds `characters` (10 bytes, scrambled here) and one cabin.
void writeRawLevelSet(const std::string& file, const std::string& characters,
                      const CabinGrid& grid) {
    LevelSetHeader header{};
    std::copy_n(characters.begin(), HeaderCharacters, header.begin());
    scrambleHeader(header);
    Bytes bytes(LevelSetPrefixBytes + GridBytes, 0);
    bytes[0] = HeaderCharacters;
    std::copy(header.begin(), header.end(), bytes.begin() + 1);
    bytes[11] = 1;
    std::copy(grid.bytes.begin(), grid.bytes.end(), bytes.begin() + LevelSetPrefixBytes);
    ASSERT_TRUE(writeFileAtomic(file, bytes));
}

TEST_F(LevelSetTest, ScrambleThenUnscrambleGivesAnyHeaderBack) {
    std::mt19937 generator(17);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        LevelSetHeader original{};
        for (auto& c : original) {
            c = static_cast<std::uint8_t>(byte(generator));
        }
        LevelSetHeader header = original;
        scrambleHeader(header);
        unscrambleHeader(header);
        ASSERT_EQ(header, original) << "round " << round;
    }
}

// The open header as every open set holds it, worked out by hand from the pair rule: rotate
// the first byte right by one bit, add 0x4B to both, exchange their two lowest bits, add 0xA7
// to both.
TEST_F(LevelSetTest, ScramblingFollowsThePairRule) {
    LevelSetHeader header{'N', 'I', 'E', 6, 'M', 'o', 'r', 'v', 'i', 'K'};
    scrambleHeader(header);
    const LevelSetHeader expected{0x17, 0x3D, 0x94, 0xF8, 0x99, 0x60, 0x2C, 0x67, 0xA5, 0x3E};
    EXPECT_EQ(header, expected);
}

TEST_F(LevelSetTest, SetOfNCabinsIsThirteenPlus308NBytesAndReadsBackTheSame) {
    for (int count : {1, 2, 5, 255}) {
        makeNumberedList(count);
        const std::vector<CabinGrid> written = listGrids();
        globals.ReservedByte = 0;
        ASSERT_TRUE(writeLevelSet("zestaw.gra", false, "").written());
        EXPECT_EQ(readBytes("DANE/zestaw.gra").size(), 13u + 308u * static_cast<unsigned>(count));
        makeNumberedList(1);
        globals.FirstCabin->cells = CabinGrid{};
        const LoadResult result = readLevelSet("zestaw.gra");
        ASSERT_TRUE(result.loaded()) << result.detail;
        EXPECT_EQ(globals.CabinCount, count);
        EXPECT_EQ(listGrids(), written) << count << " cabins";
        EXPECT_EQ(globals.FirstCabin->prev, nullptr);
    }
}

TEST_F(LevelSetTest, CountZeroGivesOneEmptyCabin) {
    makeNumberedList(1);
    globals.CabinCount = 0;
    ASSERT_TRUE(writeLevelSet("pusty.gra", false, "").written());
    EXPECT_EQ(readBytes("DANE/pusty.gra").size(), 13u);
    makeNumberedList(3);
    ASSERT_TRUE(readLevelSet("pusty.gra").loaded());
    EXPECT_EQ(globals.CabinCount, 0);
    EXPECT_EQ(listGrids(), std::vector<CabinGrid>{CabinGrid{}});
}

TEST_F(LevelSetTest, OpenSetsShareTheirHeaderAndTheReservedByteComesBack) {
    makeNumberedList(2);
    ASSERT_TRUE(writeLevelSet("jeden.gra", false, "").written());
    makeNumberedList(4);
    globals.ReservedByte = 0x5A;
    ASSERT_TRUE(writeLevelSet("dwa.gra", false, "").written());
    const Bytes one = readBytes("DANE/jeden.gra");
    const Bytes two = readBytes("DANE/dwa.gra");
    EXPECT_TRUE(std::equal(one.begin(), one.begin() + 11, two.begin()));
    EXPECT_EQ(one[0], 10);
    EXPECT_EQ(headerText(unscrambledHeaderOf(one)), std::string("NIE\x06MorviK"));
    EXPECT_EQ(one[12], 0);
    EXPECT_EQ(two[12], 0x5A);
    globals.ReservedByte = 0;
    ASSERT_TRUE(readLevelSet("dwa.gra").loaded());
    EXPECT_EQ(globals.ReservedByte, 0x5A);
}

TEST_F(LevelSetTest, LockedHeaderHoldsTheCodeAndRandomBytesOnlyAfterIt) {
    makeNumberedList(1);
    ASSERT_TRUE(writeLevelSet("szesc.gra", true, "Ab3$x!").written());
    EXPECT_EQ(headerText(unscrambledHeaderOf(readBytes("DANE/szesc.gra"))),
              std::string("KOD\x06") + "Ab3$x!");

    ASSERT_TRUE(writeLevelSet("krotki1.gra", true, "ab").written());
    ASSERT_TRUE(writeLevelSet("krotki2.gra", true, "ab").written());
    const Bytes first = readBytes("DANE/krotki1.gra");
    const Bytes second = readBytes("DANE/krotki2.gra");
    const LevelSetHeader header = unscrambledHeaderOf(first);
    EXPECT_EQ(headerText(header).substr(0, 6), std::string("KOD\x02") + "ab");
    for (std::size_t i = 6; i < HeaderCharacters; ++i) {
        EXPECT_LE(header[i], 254) << "random byte " << i;
    }
    // Pairs 1..3 hold the marker, the length and the code; only pairs 4 and 5 may differ.
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 7, second.begin()));
    EXPECT_NE(Bytes(first.begin() + 7, first.begin() + 11),
              Bytes(second.begin() + 7, second.begin() + 11));
}

TEST_F(LevelSetTest, LockedSetLoadsWithoutCodeInTheGameAndOnlyWithTheRightCodeInTheEditor) {
    makeNumberedList(3);
    const std::vector<CabinGrid> locked = listGrids();
    ASSERT_TRUE(writeLevelSet("zamek.gra", true, "tajne").written());

    makeNumberedList(1);
    ASSERT_TRUE(readLevelSet("zamek.gra").loaded()) << "the game asks for no code";
    EXPECT_EQ(listGrids(), locked);

    const struct {
        const char* typed;
        bool loads;
    } cases[] = {
        {"\"tajne\" Enter", true},
        {"\"Tajne\" Enter", false},
        {"\"tajn\" Enter", false},
        {"\"tajnex\" Enter", false},
        {"\"tajnx\" Backspace \"e\" Enter", true},
    };
    for (const auto& c : cases) {
        makeNumberedList(2);
        const std::vector<CabinGrid> before = listGrids();
        globals.LevelSetName = "inny";
        typeKeys(keys(c.typed));
        const LoadResult result = readLevelSet("zamek.gra", askLevelSetCode);
        EXPECT_EQ(result.loaded(), c.loads) << c.typed;
        EXPECT_EQ(globals.LevelSetName, "zamek") << "named even when refused";
        EXPECT_TRUE(result.message.empty()) << "a refusal shows nothing";
        EXPECT_EQ(listGrids(), c.loads ? locked : before) << c.typed;
        EXPECT_EQ(globals.CabinCount, c.loads ? 3 : 2) << c.typed;
    }
}

TEST_F(LevelSetTest, EmptyCodeLoadsAtOnceAndAnExtendedKeyNeverMatchesItsScanCode) {
    makeNumberedList(1);
    ASSERT_TRUE(writeLevelSet("bezkodu.gra", true, "").written());
    ASSERT_TRUE(writeLevelSet("strzalka.gra", true, "H").written());
    makeNumberedList(2);
    typeKeys(keys("Enter"));
    EXPECT_TRUE(readLevelSet("bezkodu.gra", askLevelSetCode).loaded());
    makeNumberedList(2);
    typeKeys(keys("Up Enter"));
    EXPECT_EQ(readLevelSet("strzalka.gra", askLevelSetCode).outcome, LoadOutcome::Refused);
    EXPECT_EQ(globals.CabinCount, 2);
}

TEST_F(LevelSetTest, CodeBoxIsClearedAfterTheCode) {
    makeNumberedList(1);
    ASSERT_TRUE(writeLevelSet("zamek.gra", true, "kod").written());
    setTextStyle(1, 0, 3);
    drawRectangle(10, 10, 100, 60);
    const Framebuffer before = framebuffer();
    typeKeys(keys("\"kodx\" Backspace Enter"));
    ASSERT_TRUE(readLevelSet("zamek.gra", askLevelSetCode).loaded());
    EXPECT_TRUE(framebuffer() == before);
    EXPECT_EQ(getViewport(), Viewport{});
}

TEST_F(LevelSetTest, ForeignMarkerLoadsInTheGameAndIsRefusedInTheEditorWithoutAPrompt) {
    writeRawLevelSet("DANE\\obcy.gra", "ABC\x06MorviK", numberedGrid(9));
    makeNumberedList(2);
    // No key is waiting: a prompt would end the test run with RunFinished.
    EXPECT_EQ(readLevelSet("obcy.gra", askLevelSetCode).outcome, LoadOutcome::Refused);
    EXPECT_EQ(globals.CabinCount, 2);
    EXPECT_TRUE(readLevelSet("obcy.gra").loaded());
    EXPECT_EQ(listGrids(), std::vector<CabinGrid>{numberedGrid(9)});
}

TEST_F(LevelSetTest, LevelSetNameDropsTheExtensionAndKeepsTenCharacters) {
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"morvi.gra", "morvi"},
        {"abcdefgh.gra", "abcdefgh"},
        {"abcdefghijk.gra", "abcdefghij"},
    };
    makeNumberedList(1);
    for (const auto& c : cases) {
        // The game writes no name longer than ten characters, but reads one that is there.
        ASSERT_TRUE(writeLevelSetFile(hostPath(std::string("DANE\\") + c.file), c.file, false, "")
                        .written());
        globals.LevelSetName.clear();
        ASSERT_TRUE(readLevelSet(c.file).loaded());
        EXPECT_EQ(globals.LevelSetName, c.name);
    }
}

TEST_F(LevelSetTest, DamagedFilesChangeNothingAndShowTheMessage) {
    makeNumberedList(3);
    ASSERT_TRUE(writeLevelSet("trzy.gra", false, "").written());
    const Bytes whole = readBytes("DANE/trzy.gra");
    Bytes wrongCount = whole;
    wrongCount[11] = 4;
    const struct {
        const char* label;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"inside the header", Bytes(whole.begin(), whole.begin() + 6)},
        {"before the count", Bytes(whole.begin(), whole.begin() + 11)},
        {"before the reserved byte", Bytes(whole.begin(), whole.begin() + 12)},
        {"before the grids", Bytes(whole.begin(), whole.begin() + 13)},
        {"inside the last grid", Bytes(whole.begin(), whole.end() - 1)},
        {"count above the grids", wrongCount},
    };
    makeNumberedList(2);
    globals.LevelSetName = "stary";
    globals.Lives = 4;
    globals.ReservedByte = 7;
    for (const auto& c : cases) {
        writeText("DANE/zly.gra", std::string(c.bytes.begin(), c.bytes.end()));
        for (bool checkCode : {false, true}) {
            const GameState before = GameState::now();
            const LoadResult result =
                checkCode ? readLevelSet("zly.gra", askLevelSetCode) : readLevelSet("zly.gra");
            EXPECT_EQ(result.outcome, LoadOutcome::Damaged) << c.label;
            EXPECT_EQ(result.message, "Plik: \"zly\" jest uszkodzony") << c.label;
            EXPECT_NE(result.detail.find("zly.gra"), std::string::npos) << c.label;
            EXPECT_TRUE(GameState::now() == before) << c.label;
            EXPECT_EQ(readBytes("DANE/zly.gra"), c.bytes) << c.label;
        }
    }
}

TEST_F(LevelSetTest, UnsafeOrMissingNamesAreMissingFilesAndAreNeverWritten) {
    fs::create_directory("DANE/pod");
    makeNumberedList(1);
    ASSERT_TRUE(
        writeFileAtomic("DANE\\pod\\x.gra", levelSetBytes(globals.FirstCabin, 1, 0, false, "")));
    ASSERT_TRUE(writeFileAtomic("x.gra", levelSetBytes(globals.FirstCabin, 1, 0, false, "")));
    const std::string names[] = {
        "brak.gra",  "pod\\x.gra", "pod/x.gra", "../x.gra",
        "..\\x.gra", "..gra",      "...gra",    std::string("a\0b.gra", 7),
    };
    makeNumberedList(2);
    globals.LevelSetName = "stary";
    const std::vector<std::string> gameEntries = directoryEntries(".");
    for (const std::string& name : names) {
        const GameState before = GameState::now();
        const LoadResult result = readLevelSet(name);
        EXPECT_EQ(result.outcome, LoadOutcome::Missing) << name;
        EXPECT_NE(result.message.find("nie istnieje"), std::string::npos) << name;
        EXPECT_TRUE(GameState::now() == before) << name;
        if (name == "brak.gra") {
            continue;
        }
        const WriteResult write = writeLevelSet(name, false, "");
        EXPECT_EQ(write.outcome, WriteOutcome::NameRefused) << name;
        EXPECT_NE(write.message.find("nie moze byc uzyta"), std::string::npos) << name;
    }
    EXPECT_EQ(directoryEntries("."), gameEntries);
    EXPECT_EQ(directoryEntries("DANE"), (std::vector<std::string>{"pod"}));
    EXPECT_EQ(directoryEntries("DANE/pod"), (std::vector<std::string>{"x.gra"}));
}

TEST_F(LevelSetTest, FailedWriteKeepsTheOldFileAndTheState) {
    makeNumberedList(1);
    ASSERT_TRUE(writeLevelSet("stary.gra", false, "").written());
    const Bytes old = readBytes("DANE/stary.gra");
    makeNumberedList(5);
    const GameState before = GameState::now();
    WriteResult result;
    {
        const FileSizeLimit limit(500);
        result = writeLevelSet("stary.gra", true, "abc");
    }
    EXPECT_EQ(result.outcome, WriteOutcome::Failed);
    EXPECT_EQ(result.message, "Plik : \"stary\" nie zostal zapisany.");
    EXPECT_FALSE(result.detail.empty());
    EXPECT_EQ(readBytes("DANE/stary.gra"), old);
    EXPECT_EQ(directoryEntries("DANE"), (std::vector<std::string>{"stary.gra"}));
    EXPECT_TRUE(GameState::now() == before);
    if (geteuid() != 0) {
        fs::permissions("DANE", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(writeLevelSet("stary.gra", false, "").outcome, WriteOutcome::Failed);
        fs::permissions("DANE", fs::perms::owner_all);
        EXPECT_EQ(readBytes("DANE/stary.gra"), old);
    }
}

TEST_F(LevelSetTest, TheDamagedMessageShowsInTheBox) {
    writeText("DANE/krotki.gra", "\x0a");
    const LoadResult result = readLevelSet("krotki.gra");
    ASSERT_EQ(result.outcome, LoadOutcome::Damaged);
    EXPECT_THROW(showMessage(BoxX, BoxY, result.message), RunFinished);
    EXPECT_EQ(getPixel(BoxX - 7, BoxY + 50), 15);
    EXPECT_EQ(getPixel(BoxX - 1, BoxY + 50), 8);
    int lit = 0;
    for (int y = BoxY + 1; y < BoxY + 100; ++y) {
        for (int x = BoxX + 1; x < BoxX + 350; ++x) {
            lit += getPixel(x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 50) << "the text stands in the box";
}

} // namespace
} // namespace kajuta::test
