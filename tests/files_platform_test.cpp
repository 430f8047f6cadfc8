/*
 * Checks how game paths, written with backslashes and in any letter case, lead to host files that
 * are then looked up, read and replaced. The fixture puts one level set and one picture bank in
 * place before each test. The host side uses relative paths too, so the game directory has to be
 * the working directory.
 */
#include "platform/files.h"

#include "files_fixture.h"

#include <unistd.h>

namespace kajuta::test {
namespace {

// Runs each test inside a fresh game directory with a level set and a picture bank.
class GamePathTest : public GameFilesTest {
  protected:
    void SetUp() override {
        GameFilesTest::SetUp();
        writeText("DANE/morvi.gra", "level");
        writeText("Rysunki.dat", "pictures");
    }
};

TEST_F(GamePathTest, ComponentsMatchWithoutRegardToCase) {
    const struct {
        const char* gamePath;
        const char* host;
    } cases[] = {
        {"DANE\\morvi.gra", "DANE/morvi.gra"}, {"Dane\\morvi.gra", "DANE/morvi.gra"},
        {"dane\\MORVI.GRA", "DANE/morvi.gra"}, {"rysunki.dat", "Rysunki.dat"},
        {"Dane\\nowy.gra", "DANE/nowy.gra"},   {"Nowy\\plik.sav", "Nowy/plik.sav"},
    };
    // The last two cases name files that do not exist: a part found on disk takes its host
    // spelling (Dane becomes DANE), and the rest stays as given.
    for (const auto& c : cases) {
        EXPECT_EQ(hostPath(c.gamePath), c.host) << c.gamePath;
    }
}

TEST_F(GamePathTest, ExistsForFilesAndDirectoriesWithoutPatterns) {
    EXPECT_TRUE(pathExists("Dane\\MORVI.gra"));
    EXPECT_TRUE(pathExists("dane"));
    EXPECT_FALSE(pathExists("DANE\\*.gra"));
    EXPECT_FALSE(pathExists("DANE\\morv?.gra"));
    EXPECT_FALSE(pathExists("DANE\\inny.gra"));
    // Once such a file exists, the path refused above is found: the star is compared as a plain
    // character.
    writeText("DANE/*.gra", "a file with a star in its name");
    EXPECT_TRUE(pathExists("DANE\\*.gra"));
}

TEST_F(GamePathTest, ReadingTooFewBytesIsARuntimeError) {
    EXPECT_EQ(readFileBytes("dane\\morvi.gra", 3), (Bytes{'l', 'e', 'v'}));
    try {
        // The file holds the five bytes of "level", so six is one too many.
        readFileBytes("DANE\\morvi.gra", 6);
        FAIL() << "a short read must stop";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), ErrorCode::ReadPastEnd);
        EXPECT_NE(error.detail().find("DANE/morvi.gra"), std::string::npos);
    }
    EXPECT_THROW(readFileBytes("DANE\\brak.gra"), RuntimeError);
}

TEST_F(GamePathTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    ASSERT_TRUE(writeFileAtomic("Dane\\MORVI.GRA", Bytes{1, 2, 3}));
    EXPECT_EQ(readBytes("DANE/morvi.gra"), (Bytes{1, 2, 3}));
    std::string reason;
    // A file cannot replace a directory, so this write fails for root as well.
    fs::create_directory("DANE/taken.gra");
    EXPECT_FALSE(writeFileAtomic("DANE\\taken.gra", Bytes{1}, &reason));
    EXPECT_NE(reason.find("directory"), std::string::npos);
    int entries = 0;
    for (const auto& entry : fs::directory_iterator("DANE")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2) << "morvi.gra and taken.gra, no temporary file";
}

TEST_F(GamePathTest, FailedWriteKeepsTheOldFile) {
    if (geteuid() == 0) {
        // root writes into read-only directories; a missing directory fails for everyone.
        EXPECT_FALSE(writeFileAtomic("BRAK\\plik.gra", Bytes{1}));
        return;
    }
    // Without write permission on the directory no new entry can be made in it, although the old
    // file itself stays writable.
    fs::permissions("DANE", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(writeFileAtomic("DANE\\morvi.gra", Bytes{9, 9}));
    fs::permissions("DANE", fs::perms::owner_all);
    EXPECT_EQ(readText("DANE/morvi.gra"), "level");
}

} // namespace
} // namespace kajuta::test
