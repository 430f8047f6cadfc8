// Where the program finds its game directory, and how a fresh per-user directory is filled.
// Every case runs the real program with its own home, variables and working directory.
#include "platform/game_directory.h"

#include "test_support.h"

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kajuta::test {
namespace {

// The variables that decide where the game directory is. An empty string means unset, so a HOME
// that is set but empty cannot be expressed here; the test for it builds its own command.
struct Environment {
    std::string home;
    std::string xdgDataHome; // empty: unset
    std::string kajutaData;  // empty: unset
};

// Single quotes keep the shell from splitting or expanding the text. The text must not contain a
// single quote, which would end the quoting early.
std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// The env(1) arguments that give the program exactly these variables.
std::string environmentArguments(const Environment& environment) {
    const std::pair<const char*, std::string> variables[] = {
        {"HOME", environment.home},
        {"XDG_DATA_HOME", environment.xdgDataHome},
        {"KAJUTA_DATA", environment.kajutaData}};
    // Two strings, because env takes its options only before the first NAME=value. With home "/h"
    // and the rest empty the result is " -u XDG_DATA_HOME -u KAJUTA_DATA HOME='/h'".
    std::string unset;
    std::string set;
    for (const auto& [name, value] : variables) {
        if (value.empty()) {
            unset += std::string(" -u ") + name;
        } else {
            set += std::string(" ") + name + "=" + quoted(value);
        }
    }
    return unset + set;
}

// Runs the program in `directory`; its output goes beside that directory.
RunResult runIn(const fs::path& directory, const Environment& environment,
                const std::string& arguments) {
    // Kept out of `directory` itself, so that a test can check what the program left there.
    const fs::path outputFile = directory.parent_path() / "output.txt";
    // `arguments` goes in as shell text, so callers quote the paths in it. The order of the
    // redirections matters: 2>&1 after the file sends both streams to it.
    const std::string command = "cd " + quoted(directory.string()) + " && env" +
                                environmentArguments(environment) + " " + quoted(KAJUTA_BINARY) +
                                " " + arguments + " > " + quoted(outputFile.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    RunResult result;
    // The status is a wait status, not an exit code. Real exit codes are never negative, so -1 can
    // only mean that the shell did not end normally.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = readText(outputFile);
    fs::remove(outputFile);
    return result;
}

// The two lines of --help that name the game directory and the reason.
std::string helpLine(const std::string& output, const std::string& start) {
    const std::size_t at = output.find(start);
    if (at == std::string::npos) {
        return "";
    }
    // When the last line has no newline, find gives npos and the length becomes huge; substr then
    // cuts it at the end of the text.
    return output.substr(at, output.find('\n', at) - at);
}

// The default files that are present in KAJUTA_GAME_DIR. A listed file that is absent there is
// left out, so tests that use this list compare only files that have a source.
std::vector<std::string> builtDefaultFiles() {
    std::vector<std::string> files;
    for (const std::string& file : defaultGameFiles()) {
        if (fs::exists(fs::path(KAJUTA_GAME_DIR) / file)) {
            files.push_back(file);
        }
    }
    return files;
}

// Gives each test a root of its own with an empty home and an empty working directory. The
// per-user directory is only named, not made, so its existence after a run shows that the program
// created it.
class GameDirectoryTest : public ::testing::Test {
  protected:
    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order of their declaration.
    TempDir root{"home"};
    fs::path home = root.path() / "home";
    fs::path work = root.path() / "work";
    fs::path userDirectory = home / ".local/share/kajuta";

    void SetUp() override {
        fs::create_directories(home);
        fs::create_directories(work);
    }

    // Runs the program to its menu and out again with Esc.
    RunResult playToMenuAndLeave(const Environment& environment) {
        // The script lies outside both home and work, so it never counts among the files the
        // program made. Its absolute path holds whatever directory the program changes to.
        const fs::path script = root.path() / "script.txt";
        writeText(script, ToMenu + "Esc\n");
        return runIn(work, environment, "--headless --replay " + quoted(script.string()));
    }
};

TEST_F(GameDirectoryTest, HelpNamesTheDirectoryChosenInOrder) {
    const fs::path option = root.path() / "from-option";
    const fs::path variableDirectory = root.path() / "from-variable";
    const fs::path xdg = root.path() / "xdg";
    // The cases go down the order of choice: option, KAJUTA_DATA, working directory with the
    // pictures, XDG_DATA_HOME, home. Where several are given, the highest must win. The relative
    // option "sub/../from" must come out as work/from, that is, made absolute and with the ".."
    // resolved although "sub" does not exist.
    const struct {
        const char* label;
        std::string option;
        std::string kajutaData;
        bool workingDirectoryHasPictures;
        std::string xdgDataHome;
        std::string expectedPath;
        std::string expectedReason;
    } cases[] = {
        {"option beats all", option.string(), variableDirectory.string(), true, xdg.string(),
         option.string(), "the --data option"},
        {"relative option", "sub/../from", "", false, "", (work / "from").string(),
         "the --data option"},
        {"variable beats the working directory", "", variableDirectory.string(), true, xdg.string(),
         variableDirectory.string(), "the KAJUTA_DATA environment variable"},
        {"working directory with the pictures", "", "", true, xdg.string(), work.string(),
         "the working directory"},
        {"XDG_DATA_HOME", "", "", false, xdg.string(), (xdg / "kajuta").string(),
         "default: the per-user directory"},
        {"relative XDG_DATA_HOME is ignored", "", "", false, "relative/data",
         userDirectory.string(), "default: the per-user directory"},
        {"home only", "", "", false, "", userDirectory.string(), "default: the per-user directory"},
    };
    for (const auto& c : cases) {
        // All cases share one working directory. Pictures left from an earlier case would make it
        // win over XDG_DATA_HOME and the home in the later ones. Removing a file that is not there
        // is no error.
        fs::remove(work / "rysunki.DAT");
        if (c.workingDirectoryHasPictures) {
            writeText(work / "rysunki.DAT", "any case counts");
        }
        const std::string arguments = c.option.empty() ? "--help" : "--help --data " + c.option;
        // The braces follow the order of Environment's fields, not that of the case's. All three
        // are strings, so a swap would compile unnoticed.
        const RunResult run = runIn(work, {home.string(), c.xdgDataHome, c.kajutaData}, arguments);
        EXPECT_EQ(run.exitCode, 0) << c.label;
        EXPECT_EQ(helpLine(run.output, "Game directory: "), "Game directory: " + c.expectedPath)
            << c.label;
        // The path above is compared as a whole line, but the reason is only searched for, as its
        // line may say more.
        EXPECT_NE(helpLine(run.output, "  chosen by ").find(c.expectedReason), std::string::npos)
            << c.label << "\n"
            << run.output;
    }
    EXPECT_FALSE(fs::exists(userDirectory)) << "--help creates nothing";
    EXPECT_FALSE(fs::exists(xdg / "kajuta"));
}

TEST_F(GameDirectoryTest, HelpListsEveryOptionTheKeysAndTheFiles) {
    const RunResult run = runIn(work, {home.string(), "", ""}, "--help");
    // Stops here on failure, since otherwise each text below would be reported as missing too.
    ASSERT_EQ(run.exitCode, 0);
    for (const char* text :
         {"--data", "--headless", "--replay", "--record", "--speed", "--fullscreen", "--scale",
          "--screenshot", "--linger", "--version", "F9 saves", "F7 test-play", "Alt+Enter", "F12",
          "DANE/NAME.sav", "screenshots/", "KAJUTA_DATA", "XDG_DATA_HOME"}) {
        EXPECT_NE(run.output.find(text), std::string::npos) << text;
    }
}

// HOME must be absolute: a relative one would put the files wherever the program starts.
// The data and the config directory alike refuse it, unless XDG_* (absolute) says the place.
TEST_F(GameDirectoryTest, ARelativeOrEmptyHomeIsAnErrorThatNamesIt) {
    GameDir complete;
    const fs::path script = root.path() / "script.txt";
    writeText(script, ToMenu + "Esc\n");
    const std::string replay = " --headless --replay " + quoted(script.string());
    const std::string config = " XDG_CONFIG_HOME=" + quoted((root.path() / "config").string());
    for (const char* badHome : {".", "", "relative/home"}) {
        // What is still missing decides the message. With nothing set, the settings directory is
        // the first to fail, even when --data names the game files. With XDG_CONFIG_HOME the run
        // gets as far as the game files and fails there. With both given the home is not needed,
        // and the exit code is 0. --help succeeds in any case and reports that there is no
        // directory.
        const struct {
            std::string variables;
            std::string arguments;
            int exitCode;
            std::string said;
        } cases[] = {
            {"", replay, 1, "no directory for the settings file: "},
            {config, replay, 1, "no directory to keep the game files in: "},
            {"", "--data " + quoted(complete.str()) + replay, 1,
             "no directory for the settings file: "},
            {"", "--write-settings", 1, "no directory to keep the settings file in: "},
            {"", "--help", 0, "Game directory: none, "},
            {config, "--data " + quoted(complete.str()) + replay, 0, ""},
        };
        for (const auto& c : cases) {
            // Not done through runIn, because environmentArguments would turn the empty HOME into
            // an unset one.
            const RunResult run = runShell(
                "cd " + quoted(work.string()) +
                " && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u KAJUTA_DATA HOME=" +
                quoted(badHome) + c.variables + " " + quoted(KAJUTA_BINARY) + " " + c.arguments);
            EXPECT_EQ(run.exitCode, c.exitCode) << badHome << " " << c.arguments << run.output;
            // An empty `said` is found at position 0, so the last case passes this check with any
            // output.
            EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
            if (c.exitCode != 0) {
                EXPECT_NE(run.output.find(*badHome == '\0' ? std::string("HOME is empty")
                                                           : "HOME is \"" + std::string(badHome) +
                                                                 "\", not an absolute path"),
                          std::string::npos)
                    << run.output;
            }
        }
        // With HOME taken as ".", for instance, a .local directory would appear here.
        EXPECT_TRUE(fs::is_empty(work)) << badHome << ": nothing is made in the working directory";
    }
}

// A write killed between its temporary file and the rename leaves the file behind; the next
// start removes it, but never one that a running write holds locked or that changed lately.
TEST_F(GameDirectoryTest, StartRemovesTheLeftoversOfWritesThatNeverFinished) {
    GameDir game;
    const fs::path data = game.path() / "DANE";
    fs::create_directories(game.path() / "screenshots");
    const auto leftover = [](const fs::path& file, bool old) {
        writeText(file, "half a file");
        if (old) {
            // Moves the time of change two minutes back, so that the file no longer counts as
            // recently changed. The other files keep the time at which they were written.
            fs::last_write_time(file, fs::last_write_time(file) - std::chrono::minutes(2));
        }
    };
    // The names the game makes end in six characters. "fresh1" and "locked" have six, so only
    // their age and their lock save them, while "toolong7" has eight and is kept for its name,
    // though old and unlocked. "notes" fails in the other part: its ending fits, but it is not a
    // default file.
    const struct {
        fs::path file;
        bool old;
        bool removed;
    } cases[] = {
        {data / ".kajuta-write-a1B2c3", true, true},
        {game.path() / ".kajuta-write-Zz9Yy8", true, true},
        {game.path() / "screenshots" / ".kajuta-write-q0W9e8", true, true},
        {data / "mistrz.gra.new-XyZ123", true, true},  // a default file's copy
        {data / ".kajuta-write-fresh1", false, false}, // perhaps another game's write
        {data / ".kajuta-write-locked", true, false},  // held by a running write
        {data / "notes.new-abc123", true, false},      // not a name the game makes
        {data / ".kajuta-write-toolong7", true, false},
    };
    for (const auto& c : cases) {
        leftover(c.file, c.old);
    }
    // An flock lock belongs to this opening of the file, so the program, which has to open the
    // file anew, meets it as a lock held by someone else. Opening for reading is enough for an
    // exclusive lock.
    const int held = open((data / ".kajuta-write-locked").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const fs::path script = root.path() / "script.txt";
    writeText(script, ToMenu + "Esc\n");
    const RunResult run =
        runIn(work, {home.string(), "", ""},
              "--data " + quoted(game.str()) + " --headless --replay " + quoted(script.string()));
    // Closing gives up the lock, so it has to wait until the program has ended.
    close(held);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(c.file), !c.removed) << c.file;
    }
}

TEST_F(GameDirectoryTest, AFreshHomeIsFilledWithTheDefaultFiles) {
    // With an empty list the comparison below would check nothing and still pass.
    ASSERT_FALSE(builtDefaultFiles().empty());
    const RunResult run = playToMenuAndLeave({home.string(), "", ""});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const std::string& file : builtDefaultFiles()) {
        EXPECT_EQ(readBytes(userDirectory / file), readBytes(fs::path(KAJUTA_GAME_DIR) / file))
            << file;
    }
    for (const auto& entry : fs::recursive_directory_iterator(userDirectory)) {
        EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos)
            << "no temporary file left: " << entry.path();
    }
}

TEST_F(GameDirectoryTest, FilesAlreadyThereAreKeptAndOnlyMissingOnesAdded) {
    const struct {
        const char* label;
        std::string keptFile;
    } cases[] = {
        {"a changed level set", "DANE/morvi.gra"},
        {"the same file in other letter case", "dane/MORVI.GRA"},
    };
    for (const auto& c : cases) {
        // The previous case has left a filled directory, which would hide what this run adds.
        fs::remove_all(userDirectory);
        fs::create_directories((userDirectory / c.keptFile).parent_path());
        writeText(userDirectory / c.keptFile, "the user's own cabins");
        const RunResult run = playToMenuAndLeave({home.string(), "", ""});
        EXPECT_EQ(readText(userDirectory / c.keptFile), "the user's own cabins") << c.label;
        int defaultSets = 0;
        for (const auto& entry : fs::recursive_directory_iterator(userDirectory)) {
            const std::string name = entry.path().filename().string();
            // Each comparison counts as 0 or 1, and both spellings are counted wherever they lie.
            // If letter case mattered to the program, the second case would get DANE/morvi.gra
            // beside dane/MORVI.GRA and the sum would be 2.
            defaultSets += name == "morvi.gra" || name == "MORVI.GRA";
        }
        EXPECT_EQ(defaultSets, 1) << c.label << ": no second copy beside the kept one";
        if (fs::exists(fs::path(KAJUTA_GAME_DIR) / "DANE" / "mistrz.gra")) {
            // The first five characters are the directory with its slash, "DANE/" or "dane/". The
            // added file must go into the directory already there, in its own spelling, and not
            // into a second one.
            EXPECT_TRUE(fs::exists(userDirectory / c.keptFile.substr(0, 5) / "mistrz.gra"))
                << c.label << ": the second level set is added beside the kept one";
        }
        if (fs::exists(fs::path(KAJUTA_GAME_DIR) / "Rysunki.dat")) {
            EXPECT_EQ(readBytes(userDirectory / "Rysunki.dat"),
                      readBytes(fs::path(KAJUTA_GAME_DIR) / "Rysunki.dat"))
                << c.label << ": the missing pictures are added";
        }
        // The kept text is no real level set, so the run need not succeed; it only has to end
        // normally.
        EXPECT_NE(run.exitCode, -1) << run.output;
    }
}

TEST_F(GameDirectoryTest, TheGameRunsInTheChosenDirectory) {
    // Only the option's directory lacks the level set, so the run fails on it there.
    GameDir complete;
    const fs::path empty = root.path() / "empty";
    fs::create_directories(empty / "DANE");
    const fs::path script = root.path() / "script.txt";
    writeText(script, ToMenu + "Esc\n");
    const std::string replay = " --headless --replay " + quoted(script.string());

    // KAJUTA_DATA names a complete directory, so this run can fail for want of the level set only
    // if the option wins over it.
    const RunResult fromOption = runIn(work, {home.string(), "", complete.str()},
                                       "--data " + quoted(empty.string()) + replay);
    EXPECT_EQ(fromOption.exitCode, 1) << fromOption.output;
    EXPECT_NE(fromOption.output.find("Runtime error"), std::string::npos) << fromOption.output;

    // The same variables without the option now succeed, which shows that the directory alone made
    // the difference.
    const RunResult fromVariable = runIn(work, {home.string(), "", complete.str()}, replay);
    EXPECT_EQ(fromVariable.exitCode, 0) << fromVariable.output;
    EXPECT_FALSE(fs::exists(userDirectory)) << "the variable's directory is used as it is";

    const fs::path copied = work / "game";
    fs::copy(KAJUTA_GAME_DIR, copied, fs::copy_options::recursive);
    const RunResult fromWorkingDirectory = runIn(copied, {home.string(), "", ""}, replay);
    EXPECT_EQ(fromWorkingDirectory.exitCode, 0) << fromWorkingDirectory.output;
    EXPECT_FALSE(fs::exists(userDirectory)) << "the working directory is used as it is";

    // The pictures are what marks a working directory as a game directory. Without them the
    // program falls back to the per-user directory and fills it, so this run has to come after the
    // checks that it does not exist.
    fs::remove(copied / "Rysunki.dat");
    const RunResult withoutPictures = runIn(copied, {home.string(), "", ""}, replay);
    EXPECT_EQ(withoutPictures.exitCode, 0) << withoutPictures.output;
    EXPECT_TRUE(fs::exists(userDirectory / "Rysunki.dat")) << "without the pictures it is not";
}

TEST_F(GameDirectoryTest, APerUserDirectoryThatCannotBeMadeStopsWithAReason) {
    // XDG_DATA_HOME will name a plain file, under which no directory can be made, not even by
    // root. The path is absolute because a relative one would be ignored and the home used
    // instead.
    writeText(root.path() / "a-file", "not a directory");
    const RunResult run =
        playToMenuAndLeave({home.string(), (root.path() / "a-file").string(), ""});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("cannot create the game directory"), std::string::npos) << run.output;
}

TEST_F(GameDirectoryTest, AMissingDataDirectoryStopsWithAReason) {
    // /dev/null serves as an empty script that can be opened everywhere, which leaves the missing
    // directory as the reason to stop.
    const RunResult run = runIn(work, {home.string(), "", ""},
                                "--data " + quoted((root.path() / "none").string()) +
                                    " --headless --replay /dev/null");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("cannot enter the game directory"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(root.path() / "none")) << "a named directory is never made up";
}

} // namespace
} // namespace kajuta::test
