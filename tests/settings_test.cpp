// The settings file: what it may hold, the faulty lines it names and ignores, the command
// line winning over it, --write-settings, and the play keys it moves.
#include "controls/settings.h"

#include "dialogs/boxes.h"
#include "files/level_set.h"
#include "play_fixture.h"

#include <functional>
#include <unistd.h>

namespace kajuta::test {
namespace {

// Checks settings in three layers: the parser, loader, override and writer functions called
// directly, the built program run against a config folder inside a temporary game folder, and
// moved keys in play. Expected values are whole Settings objects, mostly built by withKeys, which
// turns action names into positions in PlayActions. The program tests write the settings file
// before each run they judge, then look at exit code, output, screenshots and saved files. The
// in-process key tests install their bindings before keys are played or translated.
std::size_t actionIndex(std::string_view name) {
    for (std::size_t action = 0; action < PlayActions.size(); ++action) {
        if (PlayActions[action].name == name) {
            return action;
        }
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so the function still has to
    // return an index; a mistyped name shows up as this message and not as a crash.
    ADD_FAILURE() << "no play action " << name;
    return 0;
}

Settings withKeys(const std::vector<std::pair<std::string_view, std::string>>& moved) {
    Settings settings;
    for (const auto& [action, key] : moved) {
        // Only the first key press of the text is kept, so the text must yield at least one.
        // Entries go in as listed, with no check for clashes, which lets tests build values the
        // parser would have to accept.
        settings.playKeys.push_back({actionIndex(action), keys(key).front()});
    }
    return settings;
}

TEST(SettingsFile, GoodFilesGiveTheirValues) {
    Settings big;
    big.scale = 3;
    big.fullscreen = true;
    big.language = Language::English;
    big.gamepad = false;
    // Shot-left normally sits on a and shot-right on d. After the first line of the swap both are
    // on d, and only the second line resolves it, so clashes can be judged only once the whole
    // file is read.
    Settings swapped = withKeys({{"shot-left", "d"}, {"shot-right", "a"}});
    // Rows that expect Settings{} also pin what the parser stores: a key set to its own default
    // adds no entry to playKeys, and "scale = auto" after "scale = 7" goes back to the default
    // instead of keeping 7.
    const struct {
        const char* label;
        const char* text;
        Settings expected;
    } cases[] = {
        {"empty", "", Settings{}},
        {"comments and blank lines", "# a comment\n\n  ; another\n\t\n", Settings{}},
        {"every value", "scale = 3\nfullscreen = on\nlanguage = en\ngamepad = off\n", big},
        {"spaces, letter case, CRLF",
         "  SCALE=3\r\nFullScreen =ON \r\nlanguage= EN\r\n"
         "Gamepad = Off",
         big},
        {"the later line wins",
         "scale = 5\nscale = 3\nfullscreen = off\nfullscreen = on\n"
         "language = en\ngamepad = off",
         big},
        {"scale auto", "scale = 7\nscale = auto\n", Settings{}},
        {"a play key moved", "key-shot-left = j\n", withKeys({{"shot-left", "j"}})},
        {"named keys", "key-save = F10\nkey-teleport = Enter\nkey-up = i\n",
         withKeys({{"save", "F10"}, {"teleport", "Enter"}, {"up", "i"}})},
        {"two actions swap keys", "key-shot-left = d\nkey-shot-right = a\n", swapped},
        {"a key set to its own", "key-shot-left = a\n", Settings{}},
        {"comments after the values",
         "scale = 3  # large\nfullscreen = on #\nlanguage = en\t# English\ngamepad = off # no",
         big},
        {"a comment after a key", "key-shot-left = j # left hand\n",
         withKeys({{"shot-left", "j"}})},
    };
    for (const auto& c : cases) {
        const ParsedSettings parsed = parseSettings(c.text);
        EXPECT_TRUE(parsed.faults.empty())
            << c.label << ": " << (parsed.faults.empty() ? "" : parsed.faults.front().message);
        EXPECT_TRUE(parsed.settings == c.expected) << c.label;
    }
}

// A faulty line is named and ignored: the file gives what it gives without that line, so
// every good line counts and the faulty setting keeps its default.
TEST(SettingsFile, AFaultyLineIsNamedAndIgnoredAndEveryGoodLineCounts) {
    const struct {
        const char* text;
        int line;
        const char* says;
        const char* withoutIt; // the same file without the faulty line
    } cases[] = {
        {"scale = 2\nfullscreen\n", 2, "expected name = value", "scale = 2\n"},
        {"scale = 2\n[window]\n", 2, "expected name = value", "scale = 2\n"},
        {"scal = 2\nlanguage = en\n", 1, "unknown setting \"scal\"", "language = en\n"},
        {"= on\n", 1, "without a name", ""},
        {"scale =\n", 1, "scale has no value", ""},
        {"scale = # none\n", 1, "scale has no value", ""},
        {"# size\nscale = 0\n", 2, "scale must be auto or 1 to 16", ""},
        {"scale = 17\n", 1, "scale must be", ""},
        {"scale = 2x\n", 1, "scale must be", ""},
        {"scale = 2#big\n", 1, "scale must be", ""},
        {"scale = 4\nscale = 20\n", 2, "scale must be", "scale = 4\n"},
        {"fullscreen = yes\n", 1, "fullscreen must be on or off", ""},
        {"gamepad = 1\n", 1, "gamepad must be on or off", ""},
        {"language = de\n", 1, "language must be pl or en", ""},
        {"key-jump = j\n", 1, "unknown play key \"key-jump\"", ""},
        {"key-shot-left = jk\n", 1, "must be one key", ""},
        {"key-shot-left = j k\n", 1, "must be one key", ""},
        {"key-shot-left = @5 j\n", 1, "must be one key", ""},
        {"key-shot-left = #\n", 1, "key-shot-left has no value", ""},
        {"scale = 2\nkey-shot-left = Esc\n", 2, "Esc always leaves play", "scale = 2\n"},
        {"key-save = F12\n", 1, "F12 belongs to the window", ""},
        {"key-teleport = F1\n", 1, "F1 opens the key help", ""},
        {"key-shot-left = d\nscale = 2\n", 1, "shot-left and shot-right are both on the key d",
         "scale = 2\n"},
        {"key-up = j\n\nkey-down = j\nscale = 2\n", 3, "up and down are both on the key j",
         "key-up = j\nscale = 2\n"},
        // As the playtest met it: the language and the moved keys stay.
        {"language = en\nkey-up = i\nscale = 20\nkey-save = F10\n", 3, "scale must be",
         "language = en\nkey-up = i\nkey-save = F10\n"},
    };
    for (const auto& c : cases) {
        const ParsedSettings parsed = parseSettings(c.text);
        // Stops the test here when the count is wrong, because the next checks index faults[0].
        ASSERT_EQ(parsed.faults.size(), 1u) << c.text;
        EXPECT_EQ(parsed.faults[0].line, c.line) << c.text;
        EXPECT_NE(parsed.faults[0].message.find(c.says), std::string::npos)
            << c.text << " -> " << parsed.faults[0].message;
        // The expected result comes from parsing the text without the faulty line, so a row needs
        // no Settings of its own. For "scale = 4" then "scale = 20" this demands 4: a bad later
        // line must not reset an earlier good one.
        const ParsedSettings good = parseSettings(c.withoutIt);
        // Without this check a mistake in the withoutIt text could drop the same setting on both
        // sides and the comparison would still pass.
        ASSERT_TRUE(good.faults.empty()) << c.withoutIt;
        EXPECT_TRUE(parsed.settings == good.settings) << c.text;
    }
    // Takes the last row of the table, so the row with the language and two moved keys has to stay
    // last. Its scale of 20 is refused, which leaves the default 0, and both key lines remain.
    const Settings kept = parseSettings(cases[std::size(cases) - 1].text).settings;
    EXPECT_EQ(kept.language, Language::English);
    EXPECT_EQ(kept.scale, 0);
    EXPECT_EQ(kept.playKeys.size(), 2u);
}

// Every faulty line of a file is named, in line order; two that clash with one key each
// lose their later line, and a key freed that way serves again.
TEST(SettingsFile, EveryFaultyLineIsNamedInLineOrder) {
    const ParsedSettings parsed = parseSettings("key-up = w\nwrong\nscale = 3\n"
                                                "key-down = w\nlanguage = xx\nkey-left = w\n");
    std::vector<int> lines;
    for (const SettingsFault& fault : parsed.faults) {
        lines.push_back(fault.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 4, 5, 6})) << "key-up on w clashes with shot-up";
    Settings expected;
    expected.scale = 3;
    EXPECT_TRUE(parsed.settings == expected);
}

TEST(SettingsFile, WarningsNameTheFileAndLineAndTheBoxSaysThemInBrief) {
    TempDir directory("settings");
    const fs::path file = directory.path() / "kajuta.ini";
    std::vector<SettingsFault> faults;

    // The file does not exist yet. That must give the defaults with no fault, and the brief text
    // for an empty list is empty, so a first start shows no warning.
    EXPECT_TRUE(loadSettingsFile(file.string(), faults) == Settings{});
    EXPECT_TRUE(faults.empty()) << "a missing file is no fault";
    EXPECT_EQ(settingsWarningInBrief(file.string(), faults), "");

    writeText(file, "scale = 2\nfullscreen = on\nlanguage = fr\n");
    Settings expected;
    expected.scale = 2;
    expected.fullscreen = true;
    EXPECT_TRUE(loadSettingsFile(file.string(), faults) == expected);
    ASSERT_EQ(faults.size(), 1u);
    // The full warning carries the whole path and the line number in the form path:3:, while the
    // brief one for the box below uses only the file name and ends as a sentence.
    EXPECT_EQ(settingsWarning(file.string(), faults[0]),
              "kajuta: " + file.string() +
                  ":3: language must be pl or en, not \"fr\"; the line is ignored");
    EXPECT_EQ(settingsWarningInBrief(file.string(), faults),
              "kajuta.ini line 3 is ignored: language must be pl or en, not \"fr\".");

    // The same vector serves all the loads in this test, so it is emptied first to keep the counts
    // and texts below to this load alone.
    faults.clear();
    writeText(file, "scale = 2\ngamepad = maybe\nlanguage = fr\n");
    loadSettingsFile(file.string(), faults);
    EXPECT_EQ(settingsWarningInBrief(file.string(), faults),
              "kajuta.ini: 2 lines are ignored; line 2: gamepad must be on or off, not "
              "\"maybe\".");

    faults.clear();
    fs::remove(file);
    // A folder in the file's place is a fault of the whole file, not of a line: both texts leave
    // out the line number and say that the defaults are used.
    fs::create_directory(file);
    EXPECT_TRUE(loadSettingsFile(file.string(), faults) == Settings{});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(settingsWarning(file.string(), faults[0]),
              "kajuta: " + file.string() + ": not a file; the default settings are used");
    EXPECT_EQ(settingsWarningInBrief(file.string(), faults),
              "kajuta.ini: not a file; the default settings are used.");

    faults.clear();
    fs::remove(file);
    // 70000 bytes exceed the limit of 65536. The content is one long comment, which would be valid
    // in a smaller file, so the size alone causes the fault.
    writeText(file, std::string(70000, '#'));
    EXPECT_TRUE(loadSettingsFile(file.string(), faults) == Settings{});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].message, "larger than 64 KiB");

    faults.clear();
    writeText(file, "scale = 4\nkey-give-up = Del\n");
    // withKeys starts from fresh defaults, so the scale and fullscreen expected by the earlier
    // loads are gone before the new scale is set.
    expected = withKeys({{"give-up", "Del"}});
    expected.scale = 4;
    EXPECT_TRUE(loadSettingsFile(file.string(), faults) == expected);
    EXPECT_TRUE(faults.empty());
}

// A relative XDG_CONFIG_HOME counts as unset, so the path falls back to .config under the home
// folder. With neither value there is no path at all, and the result is empty.
TEST(SettingsFile, PathFollowsXdgConfigHomeElseHome) {
    EXPECT_EQ(settingsFilePath("/x/conf", "/home/u"), "/x/conf/kajuta/kajuta.ini");
    EXPECT_EQ(settingsFilePath("", "/home/u"), "/home/u/.config/kajuta/kajuta.ini");
    EXPECT_EQ(settingsFilePath("relative/conf", "/home/u"), "/home/u/.config/kajuta/kajuta.ini");
    EXPECT_EQ(settingsFilePath("", ""), "");
}

TEST(SettingsFile, TheCommandLineWinsOverTheFile) {
    // All four plain values differ from the defaults, so the override below can be seen to change
    // each of them.
    Settings file;
    file.scale = 3;
    file.fullscreen = true;
    file.gamepad = false;
    file.language = Language::English;
    file.playKeys = withKeys({{"shot-up", "i"}}).playKeys;

    EXPECT_TRUE(withOverrides(file, {}) == file) << "no option given: the file's values";

    SettingsOverrides given;
    given.scale = 1;
    given.fullscreen = false;
    given.gamepad = true;
    given.language = Language::Polish;
    // Fullscreen off, gamepad on and Polish are also the default values, hence the plain
    // Settings{} here. An option that was given must win even when it equals the default, so
    // "given" has to be told apart from "has the default value".
    Settings expected = Settings{};
    expected.scale = 1;
    expected.playKeys = file.playKeys; // no option moves play keys
    EXPECT_TRUE(withOverrides(file, given) == expected);

    // Only one field is set; the unset ones must leave the file's fullscreen, language, gamepad
    // and play keys as they are.
    SettingsOverrides onlyScale;
    onlyScale.scale = 2;
    Settings scaled = file;
    scaled.scale = 2;
    EXPECT_TRUE(withOverrides(file, onlyScale) == scaled);
}

TEST(SettingsFile, WrittenFileReadsBackToTheSameValues) {
    // The moved keys cover the different ways a key can be spelled: a letter, named keys and keys
    // given by code. The writer must produce a form for each that the parser takes back.
    Settings settings = withKeys({{"shot-left", "j"},
                                  {"save", "F10"},
                                  {"teleport", "Tab"},
                                  {"give-up", "code:35"},
                                  {"up", "code:0 code:200"}});
    settings.scale = 2;
    settings.fullscreen = true;
    settings.language = Language::English;
    settings.gamepad = false;
    for (const Settings& written : {Settings{}, settings}) {
        const ParsedSettings parsed = parseSettings(settingsFileText(written));
        // The streamed message is evaluated only when the assertion fails, and then faults is not
        // empty, so front() has an element to return.
        ASSERT_TRUE(parsed.faults.empty()) << parsed.faults.front().message;
        EXPECT_TRUE(parsed.settings == written) << settingsFileText(written);
    }
}

// The real program: a faulty file warns once and the game goes on; --write-settings writes
// the options in use and never replaces a file.
class SettingsProgramTest : public ::testing::Test {
  protected:
    GameDir game;
    // Initialised from game, so it must stay declared after it. The folder matches the
    // XDG_CONFIG_HOME that writeSettings passes, with kajuta/kajuta.ini below it.
    fs::path file = game.path() / "config" / "kajuta" / "kajuta.ini";

    // Runs the binary through the shell with stdout and stderr both sent to out.txt in the game
    // folder, then reads that file back. The paths are set in single quotes, while the arguments
    // go in bare so that they split into separate options.
    RunResult writeSettings(const std::string& arguments) {
        const std::string command = "XDG_CONFIG_HOME='" + (game.path() / "config").string() +
                                    "' '" + KAJUTA_BINARY + "' --data '" + game.str() + "' " +
                                    arguments + " --write-settings > '" + game.str() +
                                    "/out.txt' 2>&1";
        const int status = std::system(command.c_str());
        RunResult result;
        // A program ended by a signal has no exit code; -1 then matches neither the 0 nor the 1
        // the tests expect.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.output = readText(game.path() / "out.txt");
        return result;
    }
};

// A faulty line warns on stderr and once in the window, in the game's message box over the
// menu; the key that closes it restores the menu, and the good lines count (F10 saves).
TEST_F(SettingsProgramTest, AFaultyLineWarnsOnceInABoxAndTheGoodLinesCount) {
    // The reference picture is taken before the settings file exists, so no warning box can be in
    // it.
    const ScreenImage menu = [&] {
        runProgram(game.path(), ToMenu, "--screenshot menu.png");
        return readPng(game.path() / "menu.png");
    }();
    fs::create_directories(file.parent_path());
    writeText(file, "scale = 2\n\nkey-save = F10\nkey-save = Space\n");
    RunResult result = runProgram(game.path(), ToMenu, "--screenshot box.png");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The whole output is compared, not searched, so a second copy of the warning would fail here.
    EXPECT_EQ(result.output, "kajuta: " + file.string() +
                                 ":4: teleport and save are both on the key Space; the "
                                 "line is ignored\n");
    const ScreenImage box = readPng(game.path() / "box.png");
    ASSERT_EQ(box.width, ScreenWidth);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            // The box is taken as 350 by 100 pixels from BoxX, BoxY, widened by the frame on all
            // four sides. Its text must fit that size: a larger box would change pixels counted as
            // outside.
            const bool inBox = x >= BoxX - BoxFrameWidth && x <= BoxX + 350 + BoxFrameWidth &&
                               y >= BoxY - BoxFrameWidth && y <= BoxY + 100 + BoxFrameWidth;
            if (colourAt(box, x, y) != colourAt(menu, x, y)) {
                ++(inBox ? inside : outside);
            }
        }
    }
    // Box pixels that happen to match the menu's colour are not counted, so a rough lower bound is
    // used in place of the full area of about 35000.
    EXPECT_GT(inside, 1000) << "the box is over the menu";
    EXPECT_EQ(outside, 0) << "nothing but the box changes the menu";

    // A key closes the box and the menu is as before; F10 then saves in play, once.
    result = runProgram(game.path(), ToMenu + "x\n", "--screenshot closed.png");
    EXPECT_TRUE(readPng(game.path() / "closed.png").rgb == menu.rgb);
    // The x is used up by closing the box; Enter then starts play, and F10 opens the save prompt
    // that takes the name.
    result = runProgram(game.path(), ToMenu + "x\nEnter\n+2000 F10 \"dziesiec\" Enter\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(fs::exists(game.path() / "DANE" / "dziesiec.sav")) << "the good key-save line";
}

TEST_F(SettingsProgramTest, AFileThatCannotBeReachedWarnsAndOddBytesAreTamed) {
    fs::create_directories(file.parent_path());
    // Holds control bytes that a terminal would act on if they were printed raw. The warning must
    // show them as text, such as \x1B and \x07.
    const std::string binary = "\x1b]0;pwned\x07 = \x01\n";
    const struct {
        const char* label;
        std::function<void()> prepare;
        const char* said; // "": no warning at all
    } cases[] = {
        {"a symbolic link loop", [&] { fs::create_symlink(file, file); },
         "cannot read: Too many levels of symbolic links"},
        {"a byte-order mark", [&] { writeText(file, "\xEF\xBB\xBFscale = 2\n"); }, ""},
        {"a binary file", [&] { writeText(file, binary); }, "\"\\x1B]0;pwned\\x07\""},
    };
    for (const auto& c : cases) {
        // The rows share one path, so the previous row's file goes first. fs::remove deletes a
        // symbolic link itself without following it, which is why the loop can be cleared too.
        fs::remove(file);
        c.prepare();
        const RunResult result = runProgram(game.path(), ToMenu + "Esc\n");
        EXPECT_EQ(result.exitCode, 0) << c.label << "\n" << result.output;
        if (*c.said == '\0') {
            EXPECT_EQ(result.output, "") << c.label;
            continue;
        }
        EXPECT_NE(result.output.find(file.string()), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.said), std::string::npos) << c.label << "\n"
                                                                 << result.output;
        // Looks for the three control bytes anywhere in the output, so an escaped copy does not
        // excuse a raw one elsewhere.
        EXPECT_EQ(result.output.find_first_of("\x1b\x07\x01"), std::string::npos) << c.label;
    }
    // Root searches every folder; without the capabilities to do so it is held as anyone.
    const std::string asAnyone =
        geteuid() == 0 ? "setpriv --bounding-set -dac_override,-dac_read_search -- " : "";
    fs::remove(file);
    writeText(file, "scale = 2\n");
    // Lies outside the config folder, so the replay can still be read once that folder is closed.
    writeText(game.path() / "quit.txt", ToMenu + "Esc\n");
    // The file exists and is valid, but its folder can no longer be searched. This must be
    // reported as unreadable and not be mistaken for a missing file, which gives no warning.
    fs::permissions(file.parent_path(), fs::perms::none);
    const RunResult hidden =
        runShell("cd '" + game.str() + "' && XDG_CONFIG_HOME='" + game.str() + "/config' " +
                 asAnyone + "'" + KAJUTA_BINARY + "' --data . --headless --replay quit.txt");
    // Access is given back before the checks, so the folder can be entered and deleted again
    // whatever they find.
    fs::permissions(file.parent_path(), fs::perms::owner_all);
    EXPECT_EQ(hidden.exitCode, 0) << hidden.output;
    EXPECT_NE(hidden.output.find("kajuta.ini: cannot read: Permission denied"), std::string::npos)
        << hidden.output;
}

TEST_F(SettingsProgramTest, WriteSettingsTakesTheOptionsAndNeverReplacesAFile) {
    // Unlike the other program tests, this one does not create the config folder before the run.
    RunResult result = writeSettings("--scale 3 --windowed --no-gamepad");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "kajuta: wrote " + file.string() + "\n");
    // --windowed asks for the default, so only scale and gamepad differ from a fresh Settings.
    Settings expected;
    expected.scale = 3;
    expected.gamepad = false;
    const ParsedSettings parsed = parseSettings(readText(file));
    EXPECT_TRUE(parsed.faults.empty());
    EXPECT_TRUE(parsed.settings == expected) << readText(file);

    writeText(file, "# mine\nscale = 1\n");
    result = writeSettings("--fullscreen");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find(file.string() + " already exists"), std::string::npos)
        << result.output;
    // The text must be unchanged down to its comment: the refused run may neither rewrite nor
    // append.
    EXPECT_EQ(readText(file), "# mine\nscale = 1\n");
}

// Plays in this process instead of starting the binary, so a test can set the bindings directly.
class PlayKeysTest : public PlatformTest {};

// Moved play keys act in play; an action's own key then does nothing there.
TEST_F(PlayKeysTest, MovedKeysActInPlayAndTheirOldKeysDoNothing) {
    // In the cabin used here a single step right solves it, so the result tells which key acted.
    // "Right Esc" ends unsolved only if Right did nothing, and "Backspace Right" is solved only if
    // Backspace no longer gives up.
    const struct {
        std::vector<std::pair<std::string_view, std::string>> moved;
        const char* typed;
        PlayResult result;
    } cases[] = {
        {{}, "Right", PlayResult::Solved},
        {{{"right", "j"}}, "j", PlayResult::Solved},
        {{{"right", "j"}}, "Right Esc", PlayResult::LeftUnsolved},
        {{{"right", "Left"}, {"left", "Right"}}, "Left", PlayResult::Solved},
        {{{"right", "Left"}, {"left", "Right"}}, "Right Esc", PlayResult::LeftUnsolved},
        {{{"give-up", "Del"}}, "Del", PlayResult::GaveUp},
        {{{"give-up", "Del"}}, "Backspace Right", PlayResult::Solved},
        {{{"shot-left", "Backspace"}, {"give-up", "a"}}, "Backspace Right", PlayResult::Solved},
        {{{"shot-left", "Backspace"}, {"give-up", "a"}}, "a", PlayResult::GaveUp},
    };
    for (const auto& c : cases) {
        // Each row starts from a reset platform and sets its own bindings, an empty list in the
        // first row, so no key or binding of the row before carries over.
        resetPlatform();
        openGraphics();
        setPlayKeyBindings(withKeys(c.moved).playKeys);
        typeKeys(keys(c.typed));
        EXPECT_EQ(playCabin(cabinFromRows({"@ES"}), false, testView(), sessionInput()), c.result)
            << c.typed;
    }
}

TEST_F(PlayKeysTest, PlayKeyForLeavesKeysOfNoActionAlone) {
    setPlayKeyBindings(withKeys({{"shot-left", "j"}, {"save", "F10"}}).playKeys);
    const struct {
        const char* physical;
        const char* game;
    } cases[] = {
        {"j", "a"}, {"F10", "F9"},  {"d", "d"}, {"Up", "Up"},
        {"x", "x"}, {"Esc", "Esc"}, {"A", "A"}, {"Enter", "Enter"},
    };
    for (const auto& c : cases) {
        // playKeyFor turns the pressed key into the one the game's own code expects: j becomes a
        // and F10 becomes F9. A capital A passes unchanged although a was moved, so letter case
        // counts.
        EXPECT_EQ(playKeyFor(keys(c.physical).front()), keys(c.game).front()) << c.physical;
    }
    for (const char* freed : {"a", "F9"}) {
        const KeyPress key = playKeyFor(keys(freed).front());
        // A freed key becomes an extended key with scan 0, which stands for no action, so the code
        // that handles play keys needs no special case for it.
        EXPECT_TRUE(key.extended() && key.scan == 0) << freed << " does nothing in play";
    }
}

// End to end: moved keys walk and save in play, while the save prompt takes the same
// letters as typed.
TEST_F(SettingsProgramTest, MovedKeysWorkInPlayOnlyAndThePromptKeepsTheLetters) {
    const LevelSet written = levelSetOf({cabinFromRows({"@..", "", "SE"})});
    ASSERT_TRUE(writeLevelSetFile(written, (game.path() / "DANE" / "proba.gra").string(),
                                  "proba.gra", false, "")
                    .written());
    fs::create_directories(file.parent_path());
    writeText(file, "key-save = F10\nkey-right = j\n");

    // Picks the set by name, starts it, steps right with j, presses the freed F9, then saves with
    // F10 as "ja". Both letters of that name are bound or moved keys' concern only in play; the
    // prompt must receive them as typed.
    const std::string script =
        ToMenu + "Down Enter \"proba\" Enter\nUp Enter\nj F9 F10 \"ja\" Enter\nEsc Esc\n";
    const RunResult result = runProgram(game.path(), script);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "");
    std::vector<std::string> saves;
    for (const auto& entry : fs::directory_iterator(game.path() / "DANE")) {
        if (entry.path().extension() == ".sav") {
            saves.push_back(entry.path().filename().string());
        }
    }
    // Exactly one save with this name shows that F10 opened the prompt and that j reached it as a
    // letter, not as a step.
    EXPECT_EQ(saves, std::vector<std::string>{"ja.sav"});
    const std::vector<std::uint8_t> saved = readBytes(game.path() / "DANE" / "ja.sav");
    // The grid starts at byte 14, which leaves 308 bytes, one for each cell of the 22 by 14 board.
    // The copy below relies on this size, so a wrong one stops the test.
    ASSERT_EQ(saved.size(), 322u);
    Cabin savedCabin;
    std::copy(saved.begin() + 14, saved.end(), savedCabin.cells.bytes.begin());
    // The figure stands one column right of its start, so j moved it exactly once.
    EXPECT_EQ(savedCabin.cells, cabinFromRows({".@.", "", "SE"}).cells);
}

} // namespace
} // namespace kajuta::test
