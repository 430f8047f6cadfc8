// The files that the command line names, end to end through the real program: the
// screenshot and the record file are written whole or not at all and never remove what
// stands at their path; a failed one ends the run with exit code 3. The replayed key script
// is read within bounds, and the record file may not be the script itself.
#include "test_support.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kajuta::test {
namespace {

// One Esc is enough to leave the title screen and end the program with exit code 0.
const std::string Quit = "Esc\n";

// Runs the program in `game` from a shell, with `limits` (shell commands such as
// "ulimit -f 0") in force on it alone.
RunResult runLimited(const fs::path& game, const std::string& limits,
                     const std::string& arguments) {
    // The limits hold for this shell and for the program that replaces it through exec, whose exit
    // code is then the shell's. Joined by &&, a limit that cannot be set keeps the program from
    // starting. Paths in the arguments are relative to the game directory, and the settings
    // directory inside it keeps the user's own settings out of the test. The arguments are not
    // quoted, so the shell splits them at spaces.
    return runShell("cd '" + game.string() + "' && " + (limits.empty() ? "" : limits + " && ") +
                    "XDG_CONFIG_HOME='" + (game / "config").string() + "' exec '" + KAJUTA_BINARY +
                    "' --data . --headless --linger 0 " + arguments);
}

// Looks in this directory alone, not in those below it.
std::vector<std::string> temporaryFiles(const fs::path& directory) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().filename().string().starts_with(".kajuta-write-")) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

mode_t modeOf(const fs::path& file) {
    // lstat reads the entry itself, so a symbolic link would give its own mode and not that of its
    // target.
    struct stat info {};
    EXPECT_EQ(lstat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

class CommandLineFilesTest : public ::testing::Test {
  protected:
    GameDir game;
    // Built from `game`, so it must be declared after it.
    fs::path script = game.path() / "quit.txt";
    void SetUp() override { writeText(script, Quit); }
};

TEST_F(CommandLineFilesTest, ScreenshotIsWholeOrNotWrittenAndNothingAtItsPathIsRemoved) {
    ASSERT_EQ(runLimited(game.path(), "", "--replay quit.txt --screenshot old.png").exitCode, 0);
    // Kept to compare byte for byte after the run that fails to write over this file.
    const std::string oldPng = readText(game.path() / "old.png");
    ASSERT_FALSE(oldPng.empty());
    fs::create_directory(game.path() / "taken");
    fs::create_symlink("/dev/null", game.path() / "to-null.png");
    const struct {
        const char* path;
        const char* limits;
        int exitCode;
        const char* said;
    } cases[] = {
        {"old.png", "ulimit -f 0", 3, "cannot write the screenshot"}, // a full disk
        {"missing/shot.png", "", 3, "cannot write the screenshot"},
        {"taken", "", 3, "is a directory"},
        {"to-null.png", "", 0, ""}, // a device is written into, never replaced
        {"new.png", "", 0, ""},
    };
    for (const auto& c : cases) {
        const RunResult run = runLimited(game.path(), c.limits,
                                         std::string("--replay quit.txt --screenshot ") + c.path);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.path << "\n" << run.output;
        // An empty text is found in any output, so for the successful cases the exit code is what
        // counts.
        EXPECT_NE(run.output.find(c.said), std::string::npos) << c.path << "\n" << run.output;
    }
    EXPECT_EQ(readText(game.path() / "old.png"), oldPng);
    EXPECT_FALSE(fs::exists(game.path() / "missing"));
    EXPECT_TRUE(fs::is_directory(game.path() / "taken"));
    EXPECT_TRUE(fs::is_symlink(game.path() / "to-null.png"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(readPng(game.path() / "new.png").width, 320) << "the title screen";
    // The failed runs must clean up too: not one temporary file may be left beside the targets.
    EXPECT_EQ(temporaryFiles(game.path()), std::vector<std::string>{});
}

// A new file gets 0666 less the umask: 077 leaves 0600 and 022 leaves 0644.
TEST_F(CommandLineFilesTest, ScreenshotTakesTheUmaskAndKeepsTheModeOfTheFileItReplaces) {
    ASSERT_EQ(
        runLimited(game.path(), "umask 077", "--replay quit.txt --screenshot private.png").exitCode,
        0);
    EXPECT_EQ(modeOf(game.path() / "private.png"), 0600u);
    ASSERT_EQ(
        runLimited(game.path(), "umask 022", "--replay quit.txt --screenshot kept.png").exitCode,
        0);
    EXPECT_EQ(modeOf(game.path() / "kept.png"), 0644u);
    // The file is now read-only, yet the next run must still succeed and pass on 0400, where the
    // umask alone would give 0644.
    fs::permissions(game.path() / "kept.png", fs::perms::owner_read);
    ASSERT_EQ(
        runLimited(game.path(), "umask 022", "--replay quit.txt --screenshot kept.png").exitCode,
        0);
    EXPECT_EQ(modeOf(game.path() / "kept.png"), 0400u);
}

TEST_F(CommandLineFilesTest, ARecordFileThatCannotBeWrittenEndsTheRunWithExitCodeThree) {
    const RunResult run =
        runLimited(game.path(), "ulimit -f 0", "--replay quit.txt --record keys.txt");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("keys.txt: cannot write the record file"), std::string::npos)
        << run.output;
    // The same command without the limit succeeds, so the failure above came from the limit. The
    // file then holds just the one recorded key with its time, and nothing from the failed run.
    const RunResult unlimited = runLimited(game.path(), "", "--replay quit.txt --record keys.txt");
    EXPECT_EQ(unlimited.exitCode, 0) << unlimited.output;
    EXPECT_EQ(readText(game.path() / "keys.txt"), "@0 Esc\n");
}

// A hard link has a path of its own and no target to follow, so comparing paths, even resolved
// ones, would miss it; the two names have to be recognised as one file. The refusal must come
// before the record file is opened for writing, or the script would be emptied: it is read again
// after each run. Exit code 2 stands for refused arguments, as against 3 for a failed write.
TEST_F(CommandLineFilesTest, TheRecordFileMayNotBeTheReplayedScriptUnderAnyName) {
    fs::create_symlink("quit.txt", game.path() / "alias.txt");
    fs::create_hard_link(script, game.path() / "hard.txt");
    for (const char* record : {"quit.txt", "./quit.txt", "alias.txt", "hard.txt"}) {
        const RunResult run = runLimited(game.path(), "",
                                         std::string("--replay quit.txt --record ") + record +
                                             " --screenshot never.png");
        EXPECT_EQ(run.exitCode, 2) << record << "\n" << run.output;
        EXPECT_NE(run.output.find("the record file is the replayed key script"), std::string::npos)
            << run.output;
        EXPECT_EQ(readText(script), Quit) << record;
        EXPECT_FALSE(fs::exists(game.path() / "never.png")) << "nothing ran";
    }
}

TEST_F(CommandLineFilesTest, ReplayRefusesADirectoryAnEndlessFileAndTimesPastTheLatest) {
    const fs::path huge = game.path() / "huge.txt";
    writeText(huge, "Esc\n");
    // One MiB over the limit of 64, behind a first line that is a valid script, so the size is the
    // one thing wrong with it.
    fs::resize_file(huge, std::uintmax_t{65} * 1024 * 1024); // sparse: costs no disk
    writeText(game.path() / "late.txt", "@86400001 Esc\n");
    writeText(game.path() / "latest.txt", "@86400000 Esc\n");
    const struct {
        const char* replay;
        int exitCode;
        const char* said;
    } cases[] = {
        {".", 2, "a directory"},
        {"/dev/zero", 2, "at most 64 MiB"},
        {"huge.txt", 2, "at most 64 MiB"},
        {"late.txt", 2, "bad time \"@86400001\""},
    };
    for (const auto& c : cases) {
        const RunResult run = runLimited(game.path(), "", std::string("--replay ") + c.replay);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.replay << "\n" << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << c.replay << "\n" << run.output;
    }
    // The latest time that is accepted, one below the refused one. It is only parsed here and not
    // replayed.
    EXPECT_TRUE(parseKeyScript(readText(game.path() / "latest.txt")).keys.size() == 1);
}

} // namespace
} // namespace kajuta::test
