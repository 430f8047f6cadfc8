// The key help box: what it leaves behind, and the programs with it opened in the menu, in
// play and in the editor.
#include "dialogs/key_help.h"

#include "controls/play_keys.h"
#include "files/level_set.h"
#include "game/board_drawing.h"
#include "game/menu.h"
#include "game/screen_layout.h"
#include "game/screen_view.h"
#include "play_fixture.h"

namespace kajuta::test {
namespace {

using KeyHelpTest = PlatformTest;

// The third part of a line, its key presses, is left out here, so these lines hold empty presses.
constexpr KeyHelpLine SomeLines[] = {{"F1", "this help"}, {"Esc", "leave"}};
const KeyHelp SomeKeys{"Keys", SomeLines};

// Each round gives the viewport, text settings, alignment and colour values of its own choosing
// before the box opens, so a box that put back fixed defaults instead of what it found would fail.
TEST_F(KeyHelpTest, AnyKeyClosesItAndLeavesTheScreenAndSettingsAsFound) {
    Game game;
    game.view.usePictures(testPictures());
    drawMenuScreen(game);
    drawCabin(testPictures(), cabinFromRows({"@o.X", "#--|", "S.E"}));
    for (const char* closing : {"Enter", "F2", "Esc", "x"}) {
        setViewport(180, 440, 630, 478);
        setTextStyle(2, 0, 4);
        setTextAlign(HorizontalAlign::Center, VerticalAlign::Bottom);
        setColor(10);
        // A copy taken before the box is drawn; it is compared pixel for pixel after the box has
        // closed.
        const Framebuffer before = framebuffer();
        const TextSettings settings = getTextSettings();
        // Two keys are queued at once: the first must close the box and the Space must still be
        // waiting afterwards. An extended key such as F2 is a zero character with a scan code, and
        // both parts must go together, or the leftover would be read in place of the Space.
        typeKeys(keys(std::string(closing) + " Space"));
        showKeyHelp(SomeKeys);
        EXPECT_TRUE(framebuffer() == before) << closing;
        EXPECT_EQ(getViewport(), (Viewport{180, 440, 630, 478})) << closing;
        EXPECT_EQ(getTextSettings(), settings) << closing;
        EXPECT_EQ(getColor(), 10) << closing;
        EXPECT_EQ(readKeyPress(), (KeyPress{KeyCode::Space, 0}))
            << closing << ": the closing key, scan code and all, is taken";
        setWholeScreenViewport();
    }
}

TEST(KeyHelpPadTest, PadColumnNamesTheControlsOfTheGamepadsTable) {
    const KeyPress up{0, ScanCode::Up}, down{0, ScanCode::Down}, left{0, ScanCode::Left},
        right{0, ScanCode::Right};
    // A label lists the controls in the order of the presses, joined by commas, and names a whole
    // group once: up and down alone already give "krzyzak", while up with F1 gives "gora,
    // LT+gora". Unfilled places of the four are zero presses and add nothing, and a key without a
    // pad control gives an empty label.
    const struct {
        std::array<KeyPress, 4> presses;
        const char* label;
    } cases[] = {
        {{up, down, left, right}, "krzyzak"},
        {{up, down}, "krzyzak"},
        {{up, {0, ScanCode::F1}}, "gora, LT+gora"},
        {{{{'a', 0}, {'d', 0}, {'w', 0}, {'s', 0}}}, "prawa galka"},
        {{{{'a', 0}}}, "galka w lewo"},
        {{{{KeyCode::Enter, 0}}}, "Start"},
        {{{{0, ScanCode::F9}}}, "LT+B"},
        {{{{0, ScanCode::F1}}}, "LT+gora"},
        {{{{KeyCode::Backspace, 0}, {KeyCode::Esc, 0}}}, "LT+Back, Back"},
        {{{{'j', 0}}}, ""},
        {{{{0, ScanCode::F12}}}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(padLabel(KeyHelpLine{"", "", c.presses}), c.label) << c.label;
    }
}

// Gives the place of a named action in PlayActions, which is how setPlayKeyBindings is told the
// action. An unknown name fails the test without ending it, and the 0 returned just lets the
// caller go on.
std::size_t actionNamed(std::string_view name) {
    for (std::size_t action = 0; action < PlayActions.size(); ++action) {
        if (PlayActions[action].name == name) {
            return action;
        }
    }
    ADD_FAILURE() << name;
    return 0;
}

// Play keys moved in the settings show where they are now, with the pad controls of those keys.
TEST(KeyHelpPadTest, PlayHelpShowsMovedKeysAndThePadThatFollowsThem) {
    const KeyHelp& play = playKeyHelp();
    // Finds a line by its action text and returns a copy of it. The copies below are taken before
    // any key is moved and used again afterwards, so what they show must be looked up when
    // shownKeys and padLabel are called, not when the line was fetched.
    const auto lineOf = [&play](const char* action) {
        for (const KeyHelpLine& line : play.lines) {
            if (std::string_view(line.action) == action) {
                return line;
            }
        }
        ADD_FAILURE() << action;
        return KeyHelpLine{"", "", {}};
    };
    const KeyHelpLine shots = lineOf("strzal w lewo, prawo, gore, dol");
    const KeyHelpLine save = lineOf("zapis gry");
    EXPECT_EQ(shownKeys(shots, play), "a d w s");
    EXPECT_EQ(padLabel(shots), "prawa galka");
    EXPECT_EQ(padLabel(save), "LT+B");
    // Moves two keys: left shot from 'a' to 'j' and save from F9 to 'x'. The table in the test
    // above gives 'j' no pad control by itself, so the unchanged pad labels below must come from
    // the action and not from the new key.
    setPlayKeyBindings({{actionNamed("shot-left"), {'j', 0}}, {actionNamed("save"), {'x', 0}}});
    EXPECT_EQ(shownKeys(shots, play), "j d w s");
    EXPECT_EQ(padLabel(shots), "prawa galka") << "in play the pad follows the moved keys";
    EXPECT_EQ(shownKeys(save, play), "x");
    EXPECT_EQ(padLabel(save), "LT+B");
    EXPECT_EQ(shownKeys(save, menuKeyHelp()), "F9") << "only play's help follows the settings";
    // The bindings outlive this test, so an empty list puts the default keys back for whatever
    // runs next, as the check below confirms.
    setPlayKeyBindings({});
    EXPECT_EQ(shownKeys(shots, play), "a d w s");
}

TEST_F(KeyHelpTest, BoxStaysOnTheScreenForTheLongestList) {
    const KeyHelpBox box = keyHelpBox(KeyHelpMostLines);
    EXPECT_GE(box.x1, 0);
    EXPECT_GE(box.y1, 0);
    // The box's far corner is its last pixel, not one past it, so it must be strictly less than
    // the screen size.
    EXPECT_LT(box.x2, ScreenWidth);
    EXPECT_LT(box.y2, ScreenHeight);
}

// A cabin whose explosive a shot reaches some passes after it is fired.
const std::vector<std::string> ShotCabin = {"@.....X", "", "S.E"};

// Runs the real program in a game directory of its own that holds the one-cabin set "proba", which
// the scripts pick by name from the menu.
class KeyHelpProgramTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        const LevelSet written = levelSetOf({cabinFromRows(ShotCabin)});
        const fs::path set = game_.path() / "DANE" / "proba.gra";
        // A fatal failure here keeps the test body from running, so no script goes looking for a
        // set that was not written.
        ASSERT_TRUE(writeLevelSetFile(written, set.string(), "proba.gra", false, "").written());
    }
    // Runs the script and reads back the picture the program saves in the game directory. Calls
    // may reuse a name, since the image is loaded before the next run overwrites the file. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    ScreenImage screenAfter(const std::string& script, const std::string& name) {
        const RunResult run =
            runProgram(game_.path(), script, "--linger 300 --screenshot " + name + ".png");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        ScreenImage image = readPng(game_.path() / (name + ".png"));
        EXPECT_EQ(image.width, 640) << script;
        return image;
    }
    // Starts the cabin, plays the given keys, saves with F9 under `name` and returns the saved
    // bytes. The keys must end with a line break, or the last one would run together with F9. F9
    // carries no time of its own, so it is typed at the moment of the last key before it.
    std::vector<std::uint8_t> savedAfter(const std::string& keysInPlay, const std::string& name) {
        const std::string script = ToMenu + "Down Enter \"proba\" Enter\nUp Enter\n" + keysInPlay +
                                   "F9 \"" + name + "\" Enter\nEsc Esc\n";
        const RunResult run = runProgram(game_.path(), script);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return readBytes(game_.path() / "DANE" / (name + ".sav"));
    }
    GameDir game_;
};

TEST_F(KeyHelpProgramTest, EachScreenIsAsBeforeOnceTheHelpIsClosed) {
    const std::string inPlay = ToMenu + "Down Enter \"proba\" Enter\nUp Enter\nRight\n";
    const std::string inEditor = ToMenu + "Down Down Down Enter\nRight a Space\n";
    const struct {
        const char* label;
        std::string screen;
        const char* help;
        const char* after; // a key that acts once the help is closed
    } cases[] = {
        {"menu", ToMenu, "F1", "Down"},
        {"play", inPlay, "F1", "Right"},
        {"editor", inEditor, "F8", "Down"},
    };
    for (const auto& c : cases) {
        // The reference run types the acting key and never opens the help. A closed run must match
        // it exactly, which proves that the closing key did nothing else, that the next key was
        // not swallowed and that no part of the box remains.
        const ScreenImage without = screenAfter(c.screen + c.after + "\n", "without");
        const ScreenImage open = screenAfter(c.screen + c.help + "\n", "open");
        EXPECT_NE(open.rgb, without.rgb) << c.label << ": the box is shown";
        // A list of one line is enough here, as just the left edge is used; the check relies on
        // that edge being the same for a list of any length.
        EXPECT_EQ(colourAt(open, keyHelpBox(1).x1, ScreenHeight / 2), 15)
            << c.label << ": the frame's outer ring";
        for (const char* closing : {"Enter", "Esc", "F1", "Space"}) {
            const ScreenImage closed =
                screenAfter(c.screen + c.help + " " + closing + " " + c.after + "\n", "closed");
            EXPECT_EQ(closed.rgb, without.rgb) << c.label << ", closed with " << closing;
        }
    }
    // F1 in the editor still adds a cabin.
    const ScreenImage added = screenAfter(inEditor + "F1\n", "added");
    EXPECT_NE(added.rgb, screenAfter(inEditor + "F8 Enter\n", "help").rgb);
}

// Keys moved in the settings can give a line longer keys or pad controls than any default
// one; each column's text still ends before the next column begins.
TEST_F(KeyHelpProgramTest, MovedKeysStayInsideTheirColumns) {
    const std::string inPlay = ToMenu + "Down Enter \"proba\" Enter\nUp Enter\n+2000 F1\n";
    // In the second case the keys column of the shots line grows from "a d w s" to "PgUp PgDn Home
    // End" and must still end before the pad column.
    const struct {
        const char* settings;
        int columnEnd; // the x in the box where the overlong column must have ended
    } cases[] = {
        {"key-shot-left = F2\n", KeyHelpActionX}, // LT+prawo and three right-stick names
        {"key-shot-left = PgUp\nkey-shot-right = PgDn\nkey-shot-up = Home\nkey-shot-down = End\n",
         KeyHelpPadX},
    };
    // The column positions count from the left edge of the box's body, so this turns them into
    // screen positions.
    const int boxX = (ScreenWidth - KeyHelpBodyWidth) / 2;
    const KeyHelpBox box = keyHelpBox(static_cast<int>(playKeyHelp().lines.size()));
    for (const auto& c : cases) {
        // Each round overwrites the settings file, and a newly started program reads it. Creating
        // directories that already exist is no error, so the second round passes here too.
        fs::create_directories(game_.path() / "config" / "kajuta");
        writeText(game_.path() / "config" / "kajuta" / "kajuta.ini", c.settings);
        const ScreenImage open = screenAfter(inPlay, "open");
        int keysColoured = 0;
        // Two strips are searched over the full height of the box. The last 10 pixels before the
        // column's end must hold none of colour 14, and the 50 before those must hold some;
        // without that count, a help that was not drawn at all would pass.
        for (int y = box.y1; y <= box.y2; ++y) {
            for (int x = boxX + c.columnEnd - 10; x < boxX + c.columnEnd; ++x) {
                EXPECT_NE(colourAt(open, x, y), 14) << c.settings << " at " << x << ", " << y;
            }
            for (int x = boxX + c.columnEnd - 60; x < boxX + c.columnEnd - 10; ++x) {
                keysColoured += colourAt(open, x, y) == 14 ? 1 : 0;
            }
        }
        EXPECT_GT(keysColoured, 0) << c.settings << ": the column's text is drawn up to its end";
    }
}

TEST_F(KeyHelpProgramTest, NoTimePassesInPlayWhileTheHelpIsOpen) {
    // A shot fired just before the save has not reached the explosive; with the help open
    // for five seconds in between it still has not, unlike after five seconds of play.
    const std::vector<std::uint8_t> atOnce = savedAfter("d\n", "atonce");
    // F1 is typed at the same moment as the shot, and F9 at the same moment as the Enter that
    // closes the help. The five seconds therefore fall wholly while the box is open.
    const std::vector<std::uint8_t> withHelp = savedAfter("d F1\n+5000 Enter\n", "withhelp");
    const std::vector<std::uint8_t> later = savedAfter("d\n+5000 F2\n", "later");
    // A save is 14 bytes followed by the 308 of the grid. Checking the size first keeps two empty
    // or cut-off files from passing as equal.
    ASSERT_EQ(atOnce.size(), 322u);
    EXPECT_EQ(withHelp, atOnce);
    EXPECT_NE(later, atOnce) << "the shot blew the explosive up in five seconds of play";
}

} // namespace
} // namespace kajuta::test
