/*
 * Checks the text prompts inside the test process, without starting the program. Keys are queued
 * first, then a prompt reads them up to Enter, and both the returned text and the pixels left on
 * the screen are compared. The expected pixels are drawn by hand with the same font and the same
 * 15-pixel step, so the text style must be set before each prompt whose screen is checked. The
 * last tests cover the names typed at such prompts: which paths count as existing files and which
 * names are accepted.
 */
#include "dialogs/prompt.h"
#include "files/file_names.h"

#include "files_fixture.h"

namespace kajuta::test {
namespace {

using PromptTest = PlatformTest;

// The screen that drawing `echoes` 15 pixels apart from (startX, 0) in colour 15, font 1
// size 3, gives on a cleared screen. The screen is cleared again afterwards.
Framebuffer echoedScreen(int startX, const std::vector<std::string>& echoes) {
    openGraphics();
    setTextStyle(1, 0, 3);
    for (std::size_t i = 0; i < echoes.size(); ++i) {
        drawText(startX + 15 * static_cast<int>(i), 0, echoes[i]);
    }
    // Copied before the screen is cleared again. A caller must likewise copy its own screen before
    // calling this, or it would be lost.
    const Framebuffer result = framebuffer();
    openGraphics();
    setTextStyle(1, 0, 3);
    return result;
}

TEST_F(PromptTest, KeysMakeTheTextAsEachPromptTakesThem) {
    // The expected text is a std::string with an explicit length where needed, because an arrow
    // gives a zero character and then its scan code, and a plain literal would end at the zero.
    const struct {
        const char* label;
        PromptOptions options;
        const char* script;
        std::string text;
    } cases[] = {
        {"Enter at once", NamePrompt, "Enter", ""},
        {"Backspace on empty text", NamePrompt, "Backspace Backspace \"a\" Enter", "a"},
        {"Backspace edits", NamePrompt, "\"abc\" Backspace Backspace \"x\" Enter", "ax"},
        {"Esc and Tab are characters", NamePrompt, "Esc Tab \"a\" Enter", "\x1b\ta"},
        {"an arrow is two characters", NamePrompt, "Up Down Enter", std::string("\0H\0P", 4)},
        {"scan code alone at the editor's code", EditorCodePrompt, "Up Down Left Right Enter",
         "HPKM"},
        {"menu keeps ten", MenuNamePrompt, "\"abcdefghijkl\" Enter", "abcdefghij"},
        {"menu Backspace after twelve", MenuNamePrompt, "\"abcdefghijkl\" Backspace Enter",
         "abcdefghi"},
        {"name prompt keeps 255", NamePrompt, "\"abcdefghijkl\" Enter", "abcdefghijkl"},
        {"editor code keeps six", EditorCodePrompt, "\"abcdefgh\" Enter", "abcdef"},
        {"editor code Backspace after the sixth", EditorCodePrompt,
         "\"abcdefgh\" Backspace \"z\" Enter", "abcdez"},
        {"reader code counts the 0 of an arrow", ReaderCodePrompt, "Up \"abcdef\" Enter",
         std::string("\0Habcd", 6)},
    };
    // Characters past the limit are dropped, not remembered: after twelve letters the menu prompt
    // holds ten, and one Backspace leaves nine. At the reader's code an arrow uses two of the six
    // places, so only "abcd" still fits.
    for (const auto& c : cases) {
        typeKeys(keys(c.script));
        EXPECT_EQ(promptText(c.options), c.text) << c.label;
        EXPECT_FALSE(keyPressed()) << c.label << ": Enter ends the prompt";
    }
}

TEST_F(PromptTest, TwelfthCharacterIsEchoedAndTheBackspaceErasesOneStepBack) {
    setTextStyle(1, 0, 3);
    typeKeys(keys("\"aaaaaaaaaaaa\" Backspace Enter"));
    EXPECT_EQ(promptText(MenuNamePrompt), "aaaaaaaaa");
    const Framebuffer shown = framebuffer();
    // The echo runs ahead of the text: twelve letters are drawn but ten kept. Backspace takes one
    // from each, leaving nine in the text and eleven on the screen, the last at x = 170 + 15 * 10
    // = 320.
    EXPECT_TRUE(shown == echoedScreen(170, std::vector<std::string>(11, "a")))
        << "twelve echoed, the last drawn again in colour 0";
}

TEST_F(PromptTest, CodePromptsShowOnlyAsterisks) {
    for (const PromptOptions& options : {EditorCodePrompt, ReaderCodePrompt}) {
        openGraphics();
        setTextStyle(1, 0, 3);
        // The expected asterisks are in colour 15. A prompt with echoWhite must choose that
        // itself, so it starts from colour 3 to show if it does not; the other draws in the
        // current colour.
        setColor(options.echoWhite ? 3 : 15);
        typeKeys(keys("\"secret!!\" Enter"));
        EXPECT_EQ(promptText(options), "secret");
        const Framebuffer shown = framebuffer();
        // Eight characters are typed but six asterisks expected, so here the echo stops with the
        // text.
        EXPECT_TRUE(shown == echoedScreen(options.startX, std::vector<std::string>(6, "*")))
            << "start x " << options.startX;
    }
}

TEST_F(PromptTest, AfterThePromptInItsStripTheScreenIsAsBefore) {
    setTextStyle(1, 0, 3);
    drawRectangle(20, 150, 160, 250);
    drawText(200, 300, "KAJUTA");
    const Framebuffer before = framebuffer();
    for (const PromptStrip& strip :
         {MenuContinueStrip, MenuLoadStrip, EditorStrip, ReaderCodeStrip}) {
        // Backspace turns "nazwa" into "nazw" and Up adds two characters, six in all. Each strip
        // is compared with the same earlier screen, so one that left a pixel would fail the later
        // strips too.
        typeKeys(keys("\"nazwa\" Backspace Up Enter"));
        EXPECT_EQ(promptInStrip(strip, NameLabel, NamePrompt), std::string("nazw\0H", 6));
        EXPECT_TRUE(framebuffer() == before) << "strip at " << strip.x1 << ", " << strip.y1;
        EXPECT_EQ(getViewport(), Viewport{});
    }
}

TEST_F(PromptTest, StripShowsItsOutlineLabelAndEchoWhileTyping) {
    setTextStyle(1, 0, 3);
    // Without an Enter the prompt runs out of keys and leaves by RunFinished, which keeps the
    // strip on the screen to be looked at.
    typeKeys(keys("\"ab\""));
    EXPECT_THROW(promptInStrip(MenuLoadStrip, NameLabel, MenuNamePrompt), RunFinished);
    // The prompt was cut short with its own viewport still set; the pixels below are given in
    // whole-screen coordinates.
    setViewport(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    EXPECT_EQ(getPixel(180, 440), 15);
    EXPECT_EQ(getPixel(180 + 450, 440 + 30), 15);
    int echoPixels = 0;
    for (int y = 441; y < 470; ++y) {
        // The echo starts 170 pixels into the strip, and two letters 15 apart take the next 30.
        for (int x = 180 + 170; x < 180 + 200; ++x) {
            echoPixels += getPixel(x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(echoPixels, 10);
}

using FileCheckTest = GameFilesTest;

// The refused spellings of morvi.gra and outside.gra name files that do exist, so false comes from
// the form of the path: a forward slash, a dot step, a doubled backslash or a zero character.
TEST_F(FileCheckTest, FileExistsForFilesAndDirectoriesButNeverForUnsafePaths) {
    writeText("DANE/morvi.gra", "x");
    writeText("outside.gra", "x");
    fs::create_directory("DANE/katalog.gra");
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {"DANE\\morvi.gra", true},
        {"Dane\\MORVI.GRA", true},
        {"DANE\\katalog.gra", true},
        {"DANE\\brak.gra", false},
        {"DANE\\*.gra", false},
        {"DANE\\morv?.gra", false},
        {"DANE\\..\\outside.gra", false},
        {"DANE/morvi.gra", false},
        {"DANE\\.\\morvi.gra", false},
        {"DANE\\\\morvi.gra", false},
        {std::string("DANE\\morvi.gra\0x", 16), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileExists(c.path), c.exists) << c.path;
    }
}

// Only the whole names "." and ".." are refused, so "...gra" passes. "*" passes as well, though
// fileExists answers false for wildcards, so neither check replaces the other.
TEST_F(FileCheckTest, SafeFileNames) {
    for (const std::string name : {"morvi", "a.gra", "...gra", "*", "z spacja"}) {
        EXPECT_TRUE(isSafeFileName(name)) << name;
    }
    for (const std::string& name :
         std::vector<std::string>{"", ".", "..", "a/b", "a\\b", "\\", std::string("a\0b", 3)}) {
        EXPECT_FALSE(isSafeFileName(name)) << name;
    }
}

} // namespace
} // namespace kajuta::test
