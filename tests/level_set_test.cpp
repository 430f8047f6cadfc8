/*
 * Checks level set files in both directions: the bytes written, what a read brings back, and what
 * a refused or failed operation must leave untouched. A file is a length byte of 10, ten scrambled
 * header characters, a cabin count, a reserved byte and then 308 bytes for each cabin. The
 * fixture's `set` serves both as the source of writes and the target of reads, so tests refill it
 * in between to show that the values came from the file. Reads as in the editor pass
 * askLevelSetCode, and the code it asks for must be typed beforehand; reads as in the game pass
 * nothing and ask for no code.
 */
#include "files/level_set.h"

#include "dialogs/boxes.h"
#include "dialogs/prompt.h"
#include "files/file_messages.h"
#include "files_fixture.h"

#include <random>

namespace kajuta::test {
namespace {

class LevelSetTest : public GameFilesTest {
  protected:
    LevelSet set;
};

// Skips the length byte and takes the ten after it. The file must hold at least 11 bytes, as the
// copy does not check.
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
    // `characters` must have at least ten bytes, because the copy does not look at its length. The
    // scrambling works on this local copy.
    LevelSetHeader header{};
    std::copy_n(characters.begin(), HeaderCharacters, header.begin());
    scrambleHeader(header);
    // Filling with zeros also sets the reserved byte, number 12, which is not written below.
    Bytes bytes(LevelSetPrefixBytes + GridBytes, 0);
    bytes[0] = HeaderCharacters;
    std::copy(header.begin(), header.end(), bytes.begin() + 1);
    bytes[11] = 1;
    std::copy(grid.bytes.begin(), grid.bytes.end(), bytes.begin() + LevelSetPrefixBytes);
    // ASSERT leaves just this helper; the calling test goes on after a failure.
    ASSERT_TRUE(writeFileAtomic(file, bytes));
}

TEST_F(LevelSetTest, ScrambleThenUnscrambleGivesAnyHeaderBack) {
    // A fixed seed repeats the same headers on each run, so a failing round can be found again.
    // The distribution draws int because the standard does not provide it for 8-bit types.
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
    // The first pair worked through: 'N' 0x4E rotates to 0x27, and adding 0x4B gives 0x72, with
    // 'I' 0x49 giving 0x94. Exchanging the low two bits gives 0x70 and 0x96, and adding 0xA7
    // leaves 0x17 and 0x3D, as sums wrap at 256.
    LevelSetHeader header{'N', 'I', 'E', 6, 'M', 'o', 'r', 'v', 'i', 'K'};
    scrambleHeader(header);
    const LevelSetHeader expected{0x17, 0x3D, 0x94, 0xF8, 0x99, 0x60, 0x2C, 0x67, 0xA5, 0x3E};
    EXPECT_EQ(header, expected);
}

TEST_F(LevelSetTest, SetOfNCabinsIsThirteenPlus308NBytesAndReadsBackTheSame) {
    // 255 is the largest count one byte can hold; that file has 13 + 308 * 255 = 78553 bytes.
    for (int count : {1, 2, 5, 255}) {
        set = numberedSet(count);
        const std::vector<CabinGrid> written = gridsOf(set);
        set.reservedByte = 0;
        ASSERT_TRUE(writeLevelSet(set, "zestaw.gra", false, "").written());
        EXPECT_EQ(readBytes("DANE/zestaw.gra").size(), 13u + 308u * static_cast<unsigned>(count));
        // The set is cut down to one blank cabin before the read, so matching grids can only have
        // come from the file.
        set = numberedSet(1);
        set.cabins.front().cells = CabinGrid{};
        const LoadResult result = readLevelSet("zestaw.gra", set);
        ASSERT_TRUE(result.loaded()) << result.detail;
        EXPECT_EQ(set.cabinCount, count);
        EXPECT_EQ(gridsOf(set), written) << count << " cabins";
    }
}

TEST_F(LevelSetTest, CountZeroGivesOneEmptyCabin) {
    set = numberedSet(1);
    // The count, not the list of cabins, decides how many grids are written: one cabin is still in
    // the list, yet the file ends after its 13-byte prefix.
    set.cabinCount = 0;
    ASSERT_TRUE(writeLevelSet(set, "pusty.gra", false, "").written());
    EXPECT_EQ(readBytes("DANE/pusty.gra").size(), 13u);
    // Three cabins stand in the target so that the read has to replace them. The count stays 0 as
    // in the file, while the list gets one empty cabin.
    set = numberedSet(3);
    ASSERT_TRUE(readLevelSet("pusty.gra", set).loaded());
    EXPECT_EQ(set.cabinCount, 0);
    EXPECT_EQ(gridsOf(set), std::vector<CabinGrid>{CabinGrid{}});
}

TEST_F(LevelSetTest, OpenSetsShareTheirHeaderAndTheReservedByteComesBack) {
    set = numberedSet(2);
    ASSERT_TRUE(writeLevelSet(set, "jeden.gra", false, "").written());
    set = numberedSet(4);
    set.reservedByte = 0x5A;
    ASSERT_TRUE(writeLevelSet(set, "dwa.gra", false, "").written());
    const Bytes one = readBytes("DANE/jeden.gra");
    const Bytes two = readBytes("DANE/dwa.gra");
    // The length byte and the scrambled header match, although the two sets differ in count and
    // reserved byte.
    EXPECT_TRUE(std::equal(one.begin(), one.begin() + 11, two.begin()));
    EXPECT_EQ(one[0], 10);
    EXPECT_EQ(headerText(unscrambledHeaderOf(one)), std::string("NIE\x06MorviK"));
    EXPECT_EQ(one[12], 0);
    EXPECT_EQ(two[12], 0x5A);
    // Cleared first, so that 0x5A can only come back from the file.
    set.reservedByte = 0;
    ASSERT_TRUE(readLevelSet("dwa.gra", set).loaded());
    EXPECT_EQ(set.reservedByte, 0x5A);
}

TEST_F(LevelSetTest, LockedHeaderHoldsTheCodeAndRandomBytesOnlyAfterIt) {
    set = numberedSet(1);
    ASSERT_TRUE(writeLevelSet(set, "szesc.gra", true, "Ab3$x!").written());
    // The code is a separate literal because 'A' and 'b' are hexadecimal digits and would be read
    // as part of the \x06 escape.
    EXPECT_EQ(headerText(unscrambledHeaderOf(readBytes("DANE/szesc.gra"))),
              std::string("KOD\x06") + "Ab3$x!");

    // The same short code is written twice so that the filling after it can be compared between
    // the files.
    ASSERT_TRUE(writeLevelSet(set, "krotki1.gra", true, "ab").written());
    ASSERT_TRUE(writeLevelSet(set, "krotki2.gra", true, "ab").written());
    const Bytes first = readBytes("DANE/krotki1.gra");
    const Bytes second = readBytes("DANE/krotki2.gra");
    const LevelSetHeader header = unscrambledHeaderOf(first);
    // Three marker characters, the length 2 and the two code characters make six; header bytes 6
    // to 9 are the random filling.
    EXPECT_EQ(headerText(header).substr(0, 6), std::string("KOD\x02") + "ab");
    for (std::size_t i = 6; i < HeaderCharacters; ++i) {
        EXPECT_LE(header[i], 254) << "random byte " << i;
    }
    // Pairs 1..3 hold the marker, the length and the code; only pairs 4 and 5 may differ.
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 7, second.begin()));
    // Header bytes 6 to 9 stand one place further on in the file, at 7 to 10, because of the
    // length byte.
    EXPECT_NE(Bytes(first.begin() + 7, first.begin() + 11),
              Bytes(second.begin() + 7, second.begin() + 11));
}

TEST_F(LevelSetTest, LockedSetLoadsWithoutCodeInTheGameAndOnlyWithTheRightCodeInTheEditor) {
    set = numberedSet(3);
    const std::vector<CabinGrid> locked = gridsOf(set);
    ASSERT_TRUE(writeLevelSet(set, "zamek.gra", true, "tajne").written());

    set = numberedSet(1);
    ASSERT_TRUE(readLevelSet("zamek.gra", set).loaded()) << "the game asks for no code";
    EXPECT_EQ(gridsOf(set), locked);

    // The code must match in full and in case: one letter short or one too many is refused. A
    // typing mistake taken back with Backspace does not count.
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
        set = numberedSet(2);
        const std::vector<CabinGrid> before = gridsOf(set);
        // Another name is set so that "zamek" below must come from this read, even when the code
        // is refused.
        set.name = "inny";
        // The keys are queued before the read, since the prompt takes them while the read is still
        // running.
        typeKeys(keys(c.typed));
        const LoadResult result = readLevelSet("zamek.gra", set, askLevelSetCode);
        EXPECT_EQ(result.loaded(), c.loads) << c.typed;
        EXPECT_EQ(set.name, "zamek") << "named even when refused";
        EXPECT_TRUE(result.message.empty()) << "a refusal shows nothing";
        EXPECT_EQ(gridsOf(set), c.loads ? locked : before) << c.typed;
        EXPECT_EQ(set.cabinCount, c.loads ? 3 : 2) << c.typed;
    }
}

TEST_F(LevelSetTest, EmptyCodeLoadsAtOnceAndAnExtendedKeyNeverMatchesItsScanCode) {
    set = numberedSet(1);
    ASSERT_TRUE(writeLevelSet(set, "bezkodu.gra", true, "").written());
    // 'H' has character code 72, which is also the scan code of the Up key. Typing Up must
    // therefore not pass for the letter.
    ASSERT_TRUE(writeLevelSet(set, "strzalka.gra", true, "H").written());
    set = numberedSet(2);
    typeKeys(keys("Enter"));
    EXPECT_TRUE(readLevelSet("bezkodu.gra", set, askLevelSetCode).loaded());
    set = numberedSet(2);
    typeKeys(keys("Up Enter"));
    EXPECT_EQ(readLevelSet("strzalka.gra", set, askLevelSetCode).outcome, LoadOutcome::Refused);
    EXPECT_EQ(set.cabinCount, 2);
}

TEST_F(LevelSetTest, CodeBoxIsClearedAfterTheCode) {
    set = numberedSet(1);
    ASSERT_TRUE(writeLevelSet(set, "zamek.gra", true, "kod").written());
    // Puts something on the screen first, so that a box cleaned up by blanking everything would be
    // noticed.
    setTextStyle(1, 0, 3);
    drawRectangle(10, 10, 100, 60);
    const Framebuffer before = framebuffer();
    typeKeys(keys("\"kodx\" Backspace Enter"));
    ASSERT_TRUE(readLevelSet("zamek.gra", set, askLevelSetCode).loaded());
    EXPECT_TRUE(framebuffer() == before);
    EXPECT_EQ(getViewport(), Viewport{});
}

TEST_F(LevelSetTest, ForeignMarkerLoadsInTheGameAndIsRefusedInTheEditorWithoutAPrompt) {
    // The marker "ABC" is neither the "NIE" of open sets nor the "KOD" of locked ones. The helper
    // is needed because writeLevelSet produces just those two in these tests.
    writeRawLevelSet("DANE\\obcy.gra", "ABC\x06MorviK", numberedGrid(9));
    set = numberedSet(2);
    // No key is waiting: a prompt would end the test run with RunFinished.
    EXPECT_EQ(readLevelSet("obcy.gra", set, askLevelSetCode).outcome, LoadOutcome::Refused);
    EXPECT_EQ(set.cabinCount, 2);
    EXPECT_TRUE(readLevelSet("obcy.gra", set).loaded());
    EXPECT_EQ(gridsOf(set), std::vector<CabinGrid>{numberedGrid(9)});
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
    set = numberedSet(1);
    for (const auto& c : cases) {
        // The game writes no name longer than ten characters, but reads one that is there.
        ASSERT_TRUE(
            writeLevelSetFile(set, hostPath(std::string("DANE\\") + c.file), c.file, false, "")
                .written());
        // Emptied so that the name checked below is the one the read derived from the file name.
        set.name.clear();
        ASSERT_TRUE(readLevelSet(c.file, set).loaded());
        EXPECT_EQ(set.name, c.name);
    }
}

TEST_F(LevelSetTest, DamagedFilesChangeNothingAndShowTheMessage) {
    set = numberedSet(3);
    ASSERT_TRUE(writeLevelSet(set, "trzy.gra", false, "").written());
    const Bytes whole = readBytes("DANE/trzy.gra");
    // Three grids take 13 + 924 = 937 bytes, while a count of 4 promises 1245, so the data ends
    // early.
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
    // The target differs from the file in count, name and reserved byte, so even a partial load
    // would show in the comparison.
    set = numberedSet(2);
    set.name = "stary";
    set.reservedByte = 7;
    for (const auto& c : cases) {
        writeText("DANE/zly.gra", std::string(c.bytes.begin(), c.bytes.end()));
        // No key is waiting in either round, so the damage must also be reported without the code
        // prompt opening.
        for (bool checkCode : {false, true}) {
            const LevelSet before = set;
            const LoadResult result = checkCode ? readLevelSet("zly.gra", set, askLevelSetCode)
                                                : readLevelSet("zly.gra", set);
            EXPECT_EQ(result.outcome, LoadOutcome::Damaged) << c.label;
            EXPECT_EQ(result.message, "Plik: \"zly\" jest uszkodzony") << c.label;
            EXPECT_NE(result.detail.find("zly.gra"), std::string::npos) << c.label;
            EXPECT_TRUE(set == before) << c.label;
            // The read must leave the damaged file as it was, too.
            EXPECT_EQ(readBytes("DANE/zly.gra"), c.bytes) << c.label;
        }
    }
}

TEST_F(LevelSetTest, UnsafeOrMissingNamesAreMissingFilesAndAreNeverWritten) {
    fs::create_directory("DANE/pod");
    set = numberedSet(1);
    // Real files are placed where some of the unsafe names point. If a name were followed instead
    // of refused, the read would find a good set and the test would fail.
    ASSERT_TRUE(writeFileAtomic("DANE\\pod\\x.gra", levelSetBytes(set, false, "")));
    ASSERT_TRUE(writeFileAtomic("x.gra", levelSetBytes(set, false, "")));
    // The last name holds a zero byte, so its length is given; otherwise the string would end
    // after "a".
    const std::string names[] = {
        "brak.gra",  "pod\\x.gra", "pod/x.gra", "../x.gra",
        "..\\x.gra", "..gra",      "...gra",    std::string("a\0b.gra", 7),
    };
    set = numberedSet(2);
    set.name = "stary";
    // Listed after the files above were placed, so any later difference comes from the refused
    // writes.
    const std::vector<std::string> gameEntries = directoryEntries(".");
    for (const std::string& name : names) {
        const LevelSet before = set;
        const LoadResult result = readLevelSet(name, set);
        EXPECT_EQ(result.outcome, LoadOutcome::Missing) << name;
        EXPECT_NE(result.message.find("nie istnieje"), std::string::npos) << name;
        EXPECT_TRUE(set == before) << name;
        // This name is acceptable and merely has no file. Writing it would succeed and spoil the
        // directory listings checked at the end.
        if (name == "brak.gra") {
            continue;
        }
        const WriteResult write = writeLevelSet(set, name, false, "");
        EXPECT_EQ(write.outcome, WriteOutcome::NameRefused) << name;
        EXPECT_NE(write.message.find("nie moze byc uzyta"), std::string::npos) << name;
    }
    EXPECT_EQ(directoryEntries("."), gameEntries);
    EXPECT_EQ(directoryEntries("DANE"), (std::vector<std::string>{"pod"}));
    EXPECT_EQ(directoryEntries("DANE/pod"), (std::vector<std::string>{"x.gra"}));
}

TEST_F(LevelSetTest, FailedWriteKeepsTheOldFileAndTheState) {
    set = numberedSet(1);
    ASSERT_TRUE(writeLevelSet(set, "stary.gra", false, "").written());
    const Bytes old = readBytes("DANE/stary.gra");
    set = numberedSet(5);
    const LevelSet before = set;
    WriteResult result;
    {
        // One cabin takes 321 bytes and fits under the limit of 500; five take 1553, so the write
        // breaks off. The limit object lives just to the end of this block, before the results are
        // checked.
        const FileSizeLimit limit(500);
        result = writeLevelSet(set, "stary.gra", true, "abc");
    }
    EXPECT_EQ(result.outcome, WriteOutcome::Failed);
    EXPECT_EQ(result.message, "Plik : \"stary\" nie zostal zapisany.");
    EXPECT_FALSE(result.detail.empty());
    EXPECT_EQ(readBytes("DANE/stary.gra"), old);
    // A single entry also shows that no partly written temporary file stayed behind.
    EXPECT_EQ(directoryEntries("DANE"), (std::vector<std::string>{"stary.gra"}));
    EXPECT_TRUE(set == before);
    // The superuser may write in a directory despite its permissions, so this part would not fail
    // as expected when run as root.
    if (geteuid() != 0) {
        fs::permissions("DANE", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(writeLevelSet(set, "stary.gra", false, "").outcome, WriteOutcome::Failed);
        // The permissions are given back before the file is read, so the directory can be written
        // and cleaned up again.
        fs::permissions("DANE", fs::perms::owner_all);
        EXPECT_EQ(readBytes("DANE/stary.gra"), old);
    }
}

TEST_F(LevelSetTest, TheDamagedMessageShowsInTheBox) {
    // Just the length byte, 10, with no header after it.
    writeText("DANE/krotki.gra", "\x0a");
    const LoadResult result = readLevelSet("krotki.gra", set);
    ASSERT_EQ(result.outcome, LoadOutcome::Damaged);
    // With no key waiting, the message box ends the run with RunFinished when it waits for one.
    // The box is therefore still on the screen for the pixel checks below.
    EXPECT_THROW(showMessage(BoxX, BoxY, result.message), RunFinished);
    EXPECT_EQ(getPixel(BoxX - 7, BoxY + 50), 15);
    EXPECT_EQ(getPixel(BoxX - 1, BoxY + 50), 8);
    // Counts pixels that are not colour 0 inside the frame; an empty box would give none.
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
