// Names that the game may write under and read: never one that the menu cannot read back,
// never an empty one, never one holding a control character; and a file that is there but
// cannot be read is told apart from a damaged one.
#include "files_fixture.h"
#include "play_fixture.h"

#include "dialogs/boxes.h"
#include "files/file_messages.h"
#include "files/file_names.h"
#include "files/saved_game.h"
#include "game/save_dialog.h"

#include <map>

namespace kajuta::test {
namespace {

struct NameCase {
    std::string fileName; // with its extension
    std::string refusal;  // empty: the game writes under it
};

TEST(FileNames, WritesRefuseNamesTheMenuCannotReadBackOrTheFileSystemShouldNotSee) {
    const std::string tooLong = nameTooLongText();
    EXPECT_EQ(tooLong, "Nazwa moze miec najwyzej 10 znakow.");
    const std::vector<NameCase> cases = {
        {"abcdefghij.sav", ""},
        {"abcdefghij.gra", ""},
        {"a.gra", ""},
        {"abcdefghijk.sav", tooLong},
        {"abcdefghijk.gra", tooLong},
        {std::string(255, 'x') + ".sav", tooLong},
        {".sav", nameRefusedText("")},
        {".gra", nameRefusedText("")},
        {"esc\x1b.sav", nameRefusedText("esc\x1b")},
        {"tab\t.gra", nameRefusedText("tab\t")},
        {std::string("f1\0;", 4) + ".sav", nameRefusedText(std::string("f1\0;", 4))},
        {"del\x7f.gra", nameRefusedText("del\x7f")},
        {"a/b.sav", nameRefusedText("a/b")},
        {"...sav", nameRefusedText("..")},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(writeRefusalText(c.fileName), c.refusal) << c.fileName;
    }
}

class FileNamesOnDisk : public GameFilesTest {};

// Writing is refused by the writers themselves: nothing reaches DANE.
TEST_F(FileNamesOnDisk, WritersWriteNothingUnderARefusedName) {
    const LevelSet set = numberedSet(2);
    for (const std::string name : {"abcdefghijk", "", "esc\x1b"}) {
        const WriteResult written = writeLevelSet(set, name + ".gra", false, "");
        EXPECT_EQ(written.outcome, WriteOutcome::NameRefused) << name;
        EXPECT_EQ(written.message, writeRefusalText(name + ".gra"));
        const WriteResult game = writeSavedGame(name + ".sav", {"zestaw", 5, 0}, set.cabins[0]);
        EXPECT_EQ(game.outcome, WriteOutcome::NameRefused) << name;
        EXPECT_EQ(game.message, writeRefusalText(name + ".sav"));
    }
    EXPECT_TRUE(fs::is_empty("DANE"));
    EXPECT_TRUE(writeLevelSet(set, "abcdefghij.gra", false, "").written());
    EXPECT_TRUE(fs::exists("DANE/abcdefghij.gra"));
}

// A name holding a control character is never looked up: even with such a file there, it
// does not exist for the game.
TEST_F(FileNamesOnDisk, NamesWithControlCharactersDoNotExistForTheGame) {
    LevelSet loaded = numberedSet(1);
    ASSERT_TRUE(writeLevelSet(loaded, "zestaw.gra", false, "").written());
    ASSERT_TRUE(writeSavedGame("zapis.sav", {"zestaw", 5, 0}, loaded.cabins[0]).written());
    for (const std::string name : {"esc\x1b", "tab\t", "del\x7f"}) {
        fs::copy_file("DANE/zestaw.gra", "DANE/" + name + ".gra");
        fs::copy_file("DANE/zapis.sav", "DANE/" + name + ".sav");
        EXPECT_FALSE(fileExists("Dane\\" + name + ".gra")) << name;
        EXPECT_FALSE(fileExists("DANE\\" + name + ".sav")) << name;
        const LoadResult set = readLevelSet(name + ".gra", loaded);
        EXPECT_EQ(set.outcome, LoadOutcome::Missing) << name;
        EXPECT_EQ(set.message, levelSetMissingText(name));
        const SavedGameResult game = readSavedGame(name + ".sav");
        EXPECT_EQ(game.outcome, LoadOutcome::Missing) << name;
        EXPECT_EQ(game.message, savedGameMissingText(name));
    }
    EXPECT_TRUE(fileExists("DANE\\zestaw.gra"));
}

// A file that is there but cannot be read as a file says so; a short one stays damaged.
TEST_F(FileNamesOnDisk, UnreadableFilesAreNotCalledDamaged) {
    LevelSet loaded = numberedSet(1);
    ASSERT_TRUE(writeLevelSet(loaded, "zestaw.gra", false, "").written());
    ASSERT_TRUE(writeSavedGame("zapis.sav", {"zestaw", 5, 0}, loaded.cabins[0]).written());
    fs::create_directory("DANE/kat.gra");
    fs::create_directory("DANE/kat.sav");

    const LoadResult set = readLevelSet("kat.gra", loaded);
    EXPECT_EQ(set.outcome, LoadOutcome::Unreadable);
    EXPECT_EQ(set.message, "Plik: \"kat\" nie moze byc odczytany");
    const SavedGameResult game = readSavedGame("kat.sav");
    EXPECT_EQ(game.outcome, LoadOutcome::Unreadable);
    EXPECT_EQ(game.message, "Plik : \"kat\" nie moze byc odczytany.");

    // A saved game whose level set cannot be read names the level set.
    ASSERT_TRUE(writeSavedGame("wkat.sav", {"kat", 5, 0}, loaded.cabins[0]).written());
    const SavedGameResult inSet = readSavedGame("wkat.sav");
    EXPECT_EQ(inSet.outcome, LoadOutcome::Unreadable);
    EXPECT_EQ(inSet.message, levelSetUnreadableText("kat"));

    const std::string whole = readText("DANE/zestaw.gra");
    writeText("DANE/krotki.gra", whole.substr(0, whole.size() - 1));
    const LoadResult cut = readLevelSet("krotki.gra", loaded);
    EXPECT_EQ(cut.outcome, LoadOutcome::Damaged);
    EXPECT_EQ(cut.message, levelSetDamagedText("krotki"));
}

// F9 with a name of eleven characters shows the limit and writes nothing.
TEST_F(FileNamesOnDisk, F9ShowsTheLimitInABox) {
    const Cabin grid = cabinFromRows({"@ES"});
    const Framebuffer shown = screenWhenWaiting("\"abcdefghijk\" Enter", [&grid] {
        saveDuringPlay({"zestaw", 5, 1}, grid);
    });
    resetPlatform();
    openGraphics();
    const Framebuffer expected =
        screenWhenWaiting("", [] { showMessage(BoxX, BoxY, nameTooLongText()); });
    EXPECT_EQ(shown, expected) << "the strip is cleared and the box shows the limit";
    EXPECT_TRUE(fs::is_empty("DANE"));
}

// The writing commands through the real program: a refused name writes nothing, and after
// the box the game goes on exactly as if the command had not been given.
struct WriteCommand {
    const char* label;
    std::string toPlace; // from the program's start to where the command is given
    std::string keysBefore;
    std::string keysAfter; // after the name's Enter, up to the box
    std::string goOn;
    const char* extension;
};

std::map<std::string, std::string> dataContents(const fs::path& game) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(game / "DANE")) {
        contents[entry.path().filename().string()] = readText(entry.path());
    }
    return contents;
}

TEST(FileNamesProgram, RefusedNamesWriteNothingAndTheGameGoesOn) {
    const std::string toEditor = ToMenu + "Down Down Down Enter\nSpace\n";
    const std::vector<WriteCommand> commands = {
        {"F9", ToMenu + "Enter\n", "F9 ", "", "Right\n", ".sav"},
        {"F4", toEditor, "F4 ", "", "Right Space\n", ".gra"},
        {"F6", toEditor, "F6 ", " \"kod\" Enter", "Right Space\n", ".gra"},
    };
    const std::vector<std::string> refusedNames = {
        "\"abcdefghijk\"", "", "\"esc\" Esc", "\"f\" F3", "\"x\" code:127",
    };
    for (const WriteCommand& command : commands) {
        GameDir clean;
        const RunResult plain =
            runProgram(clean.path(), command.toPlace + command.goOn, "--screenshot s.png");
        ASSERT_EQ(plain.exitCode, 0) << plain.output;
        const ScreenImage expected = readPng(clean.path() / "s.png");
        for (const std::string& name : refusedNames) {
            GameDir game;
            const auto before = dataContents(game.path());
            const std::string script = command.toPlace + command.keysBefore + name + " Enter" +
                                       command.keysAfter + " Enter\n" + command.goOn;
            const RunResult run = runProgram(game.path(), script, "--screenshot s.png");
            ASSERT_EQ(run.exitCode, 0) << run.output;
            EXPECT_EQ(dataContents(game.path()), before) << command.label << " " << name;
            EXPECT_EQ(readPng(game.path() / "s.png").rgb, expected.rgb)
                << command.label << " " << name << ": the game goes on as before";
        }
        // Ten characters are written.
        GameDir game;
        const std::string script = command.toPlace + command.keysBefore + "\"abcdefghij\" Enter" +
                                   command.keysAfter + "\n" + command.goOn;
        ASSERT_EQ(runProgram(game.path(), script).exitCode, 0);
        EXPECT_TRUE(
            fs::exists(game.path() / "DANE" / ("abcdefghij" + std::string(command.extension))))
            << command.label;
    }
}

} // namespace
} // namespace kajuta::test
