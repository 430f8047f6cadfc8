/*
 * Checks the main menu at two levels. The MenuTest cases call the menu functions on a Game in
 * memory: typeKeys queues keys, runMenuKey takes one of them per call, and the bar position, the
 * quit flag and the framebuffer show the result. The MenuProgramTest cases start the whole program
 * in a game directory with a key script and judge it by exit code, printed text and screenshots.
 * They also cover the command line and the --help text.
 */
#include "editor/editor.h"
#include "game/menu.h"

#include "test_support.h"

#include <sstream>

namespace kajuta::test {
namespace {

class MenuTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        game.view.usePictures(testPictures());
    }

    Game game;
};

TEST_F(MenuTest, InvertingTwiceRestoresBlackAndWhiteAndWhitensOtherColours) {
    for (int x = 0; x < 40; ++x) {
        putPixel(x, 0, x % 2 == 0 ? 0 : 15);
        putPixel(x, 1, x % 16);
    }
    // The corners are inclusive. Colour 0 becomes 15 and every other colour becomes 0: the 3 at
    // (3, 1) turns to 0 here and to 15 on the second call, so only black and white come back as
    // they were.
    invertRectangle(0, 0, 39, 1);
    EXPECT_EQ(getPixel(0, 0), 15);
    EXPECT_EQ(getPixel(1, 0), 0);
    EXPECT_EQ(getPixel(3, 1), 0);
    invertRectangle(0, 0, 39, 1);
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(getPixel(x, 0), x % 2 == 0 ? 0 : 15);
        EXPECT_EQ(getPixel(x, 1), x % 16 == 0 ? 0 : 15);
    }
}

TEST_F(MenuTest, InvertingAnEmptyRectangleDoesNothing) {
    const Framebuffer before = framebuffer();
    // The first call has its right edge left of its left edge, the second its bottom above its
    // top. Neither may swap the corners and paint the area between.
    invertRectangle(10, 10, 9, 20);
    invertRectangle(10, 10, 20, 9);
    EXPECT_EQ(framebuffer(), before);
}

TEST_F(MenuTest, BarMovesOneEntryPerKeyAndStopsAtTheEnds) {
    drawMenuScreen(game);
    const Framebuffer onStart = framebuffer();
    EXPECT_EQ(game.menu.cursorY, 10);
    // The steps run on one menu, each from where the last left the bar. Entries are 30 apart from
    // 10 to 130, so "Down Down" goes from 40 through 70 to 100, and a second Down at 130 stays
    // there.
    const struct {
        const char* keys;
        int cursorY;
    } steps[] = {
        {"Up", 10},    {"Down", 40}, {"Down Down", 100},       {"Down", 130},
        {"Down", 130}, {"Up", 100},  {"Left Right F3 x", 100},
    };
    for (const auto& step : steps) {
        for (const KeyPress& key : keys(step.keys)) {
            typeKeys({key});
            runMenuKey(game, runEditor);
        }
        EXPECT_EQ(game.menu.cursorY, step.cursorY) << step.keys;
        EXPECT_FALSE(game.menu.quitRequested);
    }
    // Three Ups take the bar from 100 through 70 and 40 to 10. A bar that left traces on the
    // entries it passed would fail the comparison below.
    for (int i = 0; i < 3; ++i) {
        typeKeys(keys("Up"));
        runMenuKey(game, runEditor);
    }
    EXPECT_EQ(framebuffer(), onStart) << "back on Start the screen is as drawn";
}

TEST_F(MenuTest, EscAndKoniecRequestTheEnd) {
    drawMenuScreen(game);
    typeKeys(keys("Esc"));
    runMenuKey(game, runEditor);
    EXPECT_TRUE(game.menu.quitRequested);
    // Drawing the menu clears the request left by Esc; without that the last check would pass
    // before Enter was read.
    drawMenuScreen(game);
    EXPECT_FALSE(game.menu.quitRequested);
    typeKeys(keys("Down Down Down Down Enter"));
    for (int i = 0; i < 5; ++i) {
        runMenuKey(game, runEditor);
    }
    EXPECT_TRUE(game.menu.quitRequested);
}

// End to end through the program.

TEST(MenuProgramTest, EscAndKoniecEndWithExitCodeZero) {
    GameDir game;
    for (const char* script : {"Esc", "Down Down Down Down Enter", "Up Esc"}) {
        const RunResult run = runProgram(game.path(), ToMenu + script, "--linger 100000");
        EXPECT_EQ(run.exitCode, 0) << script << "\n" << run.output;
    }
}

TEST(MenuProgramTest, UpOnStartAndDownOnKoniecChangeNothing) {
    GameDir game;
    const fs::path& dir = game.path();
    runProgram(dir, ToMenu, "--screenshot start.png");
    runProgram(dir, ToMenu + "Up Up", "--screenshot start-up.png");
    runProgram(dir, ToMenu + "Down Down Down Down", "--screenshot koniec.png");
    runProgram(dir, ToMenu + "Down Down Down Down Down Down", "--screenshot koniec-down.png");
    const ScreenImage start = readPng(dir / "start.png");
    const ScreenImage koniec = readPng(dir / "koniec.png");
    ASSERT_EQ(start.width, 640);
    EXPECT_EQ(start.rgb, readPng(dir / "start-up.png").rgb);
    EXPECT_EQ(koniec.rgb, readPng(dir / "koniec-down.png").rgb);
    // Without this check a program that ignored the arrow keys would pass the two comparisons
    // above.
    EXPECT_NE(start.rgb, koniec.rgb);
    EXPECT_EQ(colourAt(koniec, 6, 131), 15) << "the bar is on Koniec";
    EXPECT_EQ(colourAt(koniec, 6, 11), 0);
}

TEST(MenuProgramTest, RecordedRunReplaysToTheSameScreen) {
    GameDir game;
    const fs::path& dir = game.path();
    const RunResult recorded =
        runProgram(dir, ToMenu + "@100 Down\n@250 Down\n+40 Up\n@900 Down Down",
                   "--record rec.txt --screenshot a.png");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::string record = readText(dir / "rec.txt");
    EXPECT_NE(record.find("@250 Down"), std::string::npos) << record;
    writeText(dir / "replay.txt", record);
    fs::copy_file(dir / "replay.txt", dir / "replay-copy.txt");
    // The recording is the whole script, without ToMenu, so it must also hold the keys that led to
    // the menu. Two Downs, one Up and two Downs end three entries below Start.
    const RunResult replayed = runProgram(dir, record, "--screenshot b.png");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    const ScreenImage a = readPng(dir / "a.png");
    ASSERT_EQ(a.width, 640);
    EXPECT_EQ(a.rgb, readPng(dir / "b.png").rgb);
}

TEST(MenuProgramTest, BadScriptIsRefusedWithItsLine) {
    GameDir game;
    const RunResult run = runProgram(game.path(), "Down\nUp\nWalk\n", "--screenshot never.png");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find(":3: unknown key \"Walk\""), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(game.path() / "never.png"));
}

// The exit codes --help promises: 0 for --help and --version, 2 for a command line the
// program does not take, as for a refused key script.
TEST(MenuProgramTest, CommandLineIsRefusedWithExitCodeTwo) {
    GameDir game;
    // 24 hours are 24 * 3600 * 1000 = 86400000 ms, so 86400001 is one too many and the message
    // names the limit. 18446744073709551615 is the largest unsigned 64-bit number, which is what
    // -1 wraps to.
    const struct {
        const char* arguments;
        int exitCode;
        const char* said;
    } cases[] = {
        {"--help", 0, "Exit codes"},
        {"--version", 0, "kajuta"},
        {"--scale 20", 2, "--scale"},
        {"--lang de", 2, "--lang"},
        {"--speed 0", 2, "--speed"},
        {"--no-such-option", 2, "--no-such-option"},
        // Values that hung or wrapped: the largest time is 24 hours of virtual time.
        {"--linger -1000", 2, "--linger"},
        {"--linger -1", 2, "--linger"},
        {"--linger 18446744073709551615", 2, "--linger"},
        {"--linger 86400001", 2, "86400000"},
        {"--linger 1e3", 2, "--linger"},
        {"--speed nan", 2, "--speed"},
        {"--speed inf", 2, "--speed"},
        {"--speed 1e308", 2, "--speed"},
        {"--speed 100.5", 2, "--speed"},
        {"--speed 0.001", 2, "--speed"},
        {"--speed 100 --linger 0", 0, ""},
        {"--help", 0, "2 is twice as fast"},
    };
    for (const auto& c : cases) {
        const RunResult run = runProgram(game.path(), "", c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

// --help lists each option by its names and the word of its value, as a player types them:
// no marks of the parser (a negated flag's {false}, a check's :INT in [1 - 16]).
TEST(MenuProgramTest, HelpListsTheOptionsAsTheyAreTyped) {
    GameDir game;
    const RunResult run = runProgram(game.path(), "", "--help");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // If the Keys heading is absent, find gives npos and the whole output is kept.
    const std::string options = run.output.substr(0, run.output.find("\nKeys\n"));
    EXPECT_NE(options.find("Usage: kajuta [OPTIONS]\n"), std::string::npos) << options;
    const char* columns[] = {
        "-h, --help",      "--version",
        "--data DIR",      "--headless",
        "--replay FILE",   "--record FILE",
        "--speed X",       "--fullscreen, --windowed",
        "--scale N",       "--screenshot FILE.png",
        "--linger MS",     "--no-gamepad",
        "--lang pl|en",    "--no-settings",
        "--progress FILE", "--write-settings",
    };
    std::istringstream lines(options);
    std::vector<std::string> shown;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("  -")) {
            // The names end at the first gap of two spaces after the indent. For "  --data DIR
            // text" the gap is at 12, so 12 - 2 = 10 characters are kept. With no gap the names
            // have the line to themselves. The single space in "--fullscreen, --windowed" does not
            // cut.
            const std::size_t description = line.find("  ", 2);
            shown.push_back(
                line.substr(2, description == std::string::npos ? line.npos : description - 2));
        }
    }
    // Order and number count too, so an option added to the program needs its entry in columns.
    EXPECT_EQ(shown, std::vector<std::string>(std::begin(columns), std::end(columns))) << options;
}

} // namespace
} // namespace kajuta::test
