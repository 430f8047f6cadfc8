/*
 * Checks the saved game file both ways: writeSavedGame must lay it out byte for byte, and
 * readSavedGame must turn it back into a run that goes on through the level set. The save holds
 * only the name of the level set, so loading reads that set again from DANE, and a fault in either
 * file makes the load fail. Each test starts from the set "piec", whose cabin n holds
 * numberedGrid(n), so a grid tells which cabin it came from.
 */
#include "files/saved_game.h"

#include "files_fixture.h"

namespace kajuta::test {
namespace {

class SavedGameTest : public GameFilesTest {
  protected:
    // A level set "piec" of five numbered cabins, read as the game reads it.
    void SetUp() override {
        // The base fixture has to come first, as the level set is written into the place it
        // prepares.
        GameFilesTest::SetUp();
        ASSERT_TRUE(writeLevelSet(numberedSet(5), "piec.gra", false, "").written());
    }

    // Saves cabin `number` of "piec" with a board of its own.
    static void save(const std::string& file, std::int16_t number, std::uint8_t lives) {
        // Seed 40 is outside the seeds 1 to 5 of "piec", so the saved board can't be mistaken for
        // the cabin stored under the same number.
        Cabin board;
        board.cells = numberedGrid(40);
        ASSERT_TRUE(writeSavedGame(file, {"piec", lives, number}, board).written());
    }
};

TEST_F(SavedGameTest, FileIs322BytesInItsLayout) {
    // The two bytes of 0x0103 differ, so the checks below also fix their order: 0x03 at offset 12,
    // then 0x01 at 13.
    save("gra.sav", 0x0103, 3);
    const Bytes bytes = readBytes("DANE/gra.sav");
    // The length byte, ten bytes for the name, one for the lives and two for the cabin number make
    // 14; the 308 cells of the grid bring it to 322.
    ASSERT_EQ(bytes.size(), 322u);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 5), "piec");
    EXPECT_EQ(bytes[11], 3);
    EXPECT_EQ(bytes[12], 0x03);
    EXPECT_EQ(bytes[13], 0x01);
    EXPECT_TRUE(std::equal(bytes.begin() + 14, bytes.end(), numberedGrid(40).bytes.begin()));
}

TEST_F(SavedGameTest, ContinuesWithTheSavedBoardThenTheCabinsAfterIt) {
    // Number 0 is valid too, and the cabin after it is the first one. After number 5, the last,
    // nothing follows.
    const struct {
        std::int16_t number;
        int nextSeed; // 0: no cabin follows
    } cases[] = {{3, 4}, {0, 1}, {5, 0}, {1, 2}};
    for (const auto& c : cases) {
        save("gra.sav", c.number, 2);
        SavedGameResult result = readSavedGame("gra.sav");
        ASSERT_TRUE(result.loaded()) << result.detail;
        GameRun& run = result.run;
        EXPECT_EQ(run.levelSet.name, "piec");
        EXPECT_EQ(run.lives, 2);
        EXPECT_EQ(run.cabinNumber, c.number);
        EXPECT_EQ(run.levelSet.cabinCount, 5);
        EXPECT_EQ(gridsOf(run.levelSet).size(), 5u);
        ASSERT_NE(run.currentCabin(), nullptr);
        EXPECT_EQ(run.currentCabin()->cells, numberedGrid(40)) << "the saved board comes first";
        // Moving on leaves the saved board for the cabin after the saved number: from a save at 3
        // it reaches cabin 4, with seed 4.
        run.moveOn();
        if (c.nextSeed == 0) {
            EXPECT_EQ(run.currentCabin(), nullptr) << c.number;
            // There is no cabin to look into here, so the checks below would follow a null
            // pointer.
            continue;
        }
        ASSERT_NE(run.currentCabin(), nullptr) << c.number;
        EXPECT_EQ(run.currentCabin()->cells, numberedGrid(c.nextSeed)) << c.number;
    }
}

TEST_F(SavedGameTest, TakesTheLevelSetAsItIsNowAndALockedOneWithoutItsCode) {
    save("gra.sav", 1, 4);
    // The set is replaced after the save was made. Cabin 2 gets seed 77 where the old set had 2,
    // so the grid reached by moveOn shows which version was read.
    LevelSet three = numberedSet(3);
    three.cabins[1].cells = numberedGrid(77);
    ASSERT_TRUE(writeLevelSet(three, "piec.gra", true, "kod").written());
    // No key is waiting: asking for the code would end the test with RunFinished.
    SavedGameResult result = readSavedGame("gra.sav");
    ASSERT_TRUE(result.loaded()) << result.detail;
    EXPECT_EQ(result.run.levelSet.cabinCount, 3);
    result.run.moveOn();
    EXPECT_EQ(result.run.currentCabin()->cells, numberedGrid(77));
}

TEST_F(SavedGameTest, FilesThatDoNotFitChangeNothing) {
    save("gra.sav", 2, 3);
    const Bytes whole = readBytes("DANE/gra.sav");
    // Gives a copy of the good save with the bytes from `offset` on overwritten; the length stays
    // as it was.
    auto changed = [&](std::size_t offset, std::vector<std::uint8_t> values) {
        Bytes bytes = whole;
        std::copy(values.begin(), values.end(), bytes.begin() + static_cast<long>(offset));
        return bytes;
    };
    // The first rows cut the file inside or at the edge of each field. The next ones keep its full
    // length but hold a value out of range: a name longer than its ten bytes, or a cabin number
    // outside 0 to 5, where FF FF reads as -1. The last three have a sound layout but name a level
    // set that can't be loaded, and the message then speaks of that set.
    const struct {
        const char* label;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "Plik : \"zly\" jest uszkodzony."},
        {"inside the name", Bytes(whole.begin(), whole.begin() + 5),
         "Plik : \"zly\" jest uszkodzony."},
        {"before the lives", Bytes(whole.begin(), whole.begin() + 11),
         "Plik : \"zly\" jest uszkodzony."},
        {"inside the cabin number", Bytes(whole.begin(), whole.begin() + 13),
         "Plik : \"zly\" jest uszkodzony."},
        {"before the grid", Bytes(whole.begin(), whole.begin() + 14),
         "Plik : \"zly\" jest uszkodzony."},
        {"inside the grid", Bytes(whole.begin(), whole.end() - 1),
         "Plik : \"zly\" jest uszkodzony."},
        {"name length 11", changed(0, {11}), "Plik : \"zly\" jest uszkodzony."},
        {"cabin number -1", changed(12, {0xFF, 0xFF}), "Plik : \"zly\" jest uszkodzony."},
        {"cabin number count + 1", changed(12, {6, 0}), "Plik : \"zly\" jest uszkodzony."},
        {"missing level set", changed(0, {4, 'b', 'r', 'a', 'k'}),
         "Plik : \"brak.gra\" z zapisu nie istnieje."},
        {"level set name with a separator", changed(0, {4, '.', '.', '/', 'x'}),
         "Plik : \"../x.gra\" z zapisu nie istnieje."},
        {"damaged level set", changed(0, {4, 'z', 'l', 'y', 'z'}),
         "Plik: \"zlyz\" jest uszkodzony"},
    };
    // This set exists but can't be read as one, which is a different case from "brak", where no
    // file is found.
    writeText("DANE/zlyz.gra", "\x0a\x01\x02");
    const Bytes levelSet = readBytes("DANE/piec.gra");
    for (const auto& c : cases) {
        // Building the string from two iterators keeps zero bytes, which a C string would end at.
        writeText("DANE/zly.sav", std::string(c.bytes.begin(), c.bytes.end()));
        const SavedGameResult result = readSavedGame("zly.sav");
        EXPECT_EQ(result.outcome, LoadOutcome::Damaged) << c.label;
        EXPECT_FALSE(result.run.savedCabin.has_value()) << c.label << ": no game to go on with";
        EXPECT_EQ(result.message, c.message) << c.label;
        // A load that fails must leave both the save and the level set on disk as they were.
        EXPECT_EQ(readBytes("DANE/zly.sav"), c.bytes) << c.label;
        EXPECT_EQ(readBytes("DANE/piec.gra"), levelSet) << c.label;
    }
}

TEST_F(SavedGameTest, MissingOrUnsafeNamesAreMissingSavedGames) {
    save("gra.sav", 1, 3);
    fs::create_directory("DANE/pod");
    // With a real save in the subdirectory, "pod/gra.sav" is Missing because of its name and not
    // because no file is there.
    fs::copy_file("DANE/gra.sav", "DANE/pod/gra.sav");
    for (const std::string name : {"brak.sav", "pod\\gra.sav", "pod/gra.sav", "../gra.sav"}) {
        const SavedGameResult result = readSavedGame(name);
        EXPECT_EQ(result.outcome, LoadOutcome::Missing) << name;
        EXPECT_NE(result.message.find("nie istnieje."), std::string::npos) << name;
        Cabin board;
        // Of the four names only "brak.sav" is a plain one: reading finds nothing, but writing
        // creates it, so it appears in the listing below.
        EXPECT_EQ(writeSavedGame(name, {"piec", 3, 1}, board).outcome,
                  name == "brak.sav" ? WriteOutcome::Written : WriteOutcome::NameRefused)
            << name;
    }
    EXPECT_EQ(directoryEntries("DANE"),
              (std::vector<std::string>{"brak.sav", "gra.sav", "piec.gra", "pod"}));
    EXPECT_EQ(directoryEntries("DANE/pod"), std::vector<std::string>{"gra.sav"});
}

TEST_F(SavedGameTest, FailedWriteKeepsTheOldFile) {
    save("gra.sav", 1, 3);
    const Bytes old = readBytes("DANE/gra.sav");
    Cabin board;
    WriteResult result;
    {
        // 100 bytes are fewer than the 322 of a save, so the write can't finish. The inner block
        // lifts the limit again before the checks.
        const FileSizeLimit limit(100);
        result = writeSavedGame("gra.sav", {"piec", 3, 4}, board);
    }
    EXPECT_EQ(result.outcome, WriteOutcome::Failed);
    EXPECT_EQ(result.message, "Plik : \"gra\" nie zostal zapisany.");
    EXPECT_EQ(readBytes("DANE/gra.sav"), old);
    // No half-written or temporary file may stay behind either.
    EXPECT_EQ(directoryEntries("DANE"), (std::vector<std::string>{"gra.sav", "piec.gra"}));
}

} // namespace
} // namespace kajuta::test
