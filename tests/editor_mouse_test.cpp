// The mouse in the editor: mouse events pushed into the window (scaled, with black bars)
// do what the equivalent keys do, to the byte of the level set F4 writes and the pixel of
// the screen, and a recording holds them as those keys.
#include "editor/editor.h"

#include "platform/translation.h"

#include "window_fixture.h"

namespace kajuta::test {
namespace {

// The window is 1600 x 1000: the screen is shown at scale 2 from (160, 20), with bars around.
constexpr int WindowWidth = 1600;
constexpr int WindowHeight = 1000;
constexpr int AreaX = 160;
constexpr int AreaY = 20;
constexpr int Scale = 2;

// The window point over the middle of a screen pixel.
int windowX(int screenX) {
    return AreaX + Scale * screenX + 1;
}
int windowY(int screenY) {
    return AreaY + Scale * screenY + 1;
}
// The middle of a board cell and of a palette slot, on the screen.
int cellX(int column) {
    return 160 + 20 * column + 10;
}
int cellY(int row) {
    return 20 * row + 10;
}
int slotY(int slot) {
    return 17 + 30 * slot + 10;
}

void pushMotion(Uint32 buttons, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(theWindow());
    event.motion.state = buttons;
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void pushWheel(int steps) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(theWindow());
    event.wheel.y = steps;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void click(Uint8 button, int screenX, int screenY) {
    pushButton(true, button, windowX(screenX), windowY(screenY));
    pushButton(false, button, windowX(screenX), windowY(screenY));
}

// The mouse actions of the test and, below, the keys that do the same from a fresh editor
// (cursor on cell 1, 1, entry 1 selected).
void pushMouseActions() {
    pushWheel(-2); // towards the player: entry 3
    pushButton(true, SDL_BUTTON_LEFT, windowX(cellX(5)), windowY(cellY(3)));
    pushMotion(SDL_BUTTON_LMASK, windowX(cellX(5)) + 6, windowY(cellY(3)) + 6); // same cell
    pushMotion(SDL_BUTTON_LMASK, windowX(cellX(6)), windowY(cellY(3)));
    pushMotion(SDL_BUTTON_LMASK, windowX(cellX(8)), windowY(cellY(4)));
    pushMotion(SDL_BUTTON_LMASK, 5, 5); // over the bars: nothing
    pushButton(false, SDL_BUTTON_LEFT, 5, 5);
    pushMotion(0, windowX(cellX(9)), windowY(cellY(9))); // no button held: nothing
    click(SDL_BUTTON_RIGHT, cellX(6), cellY(3));
    click(SDL_BUTTON_LEFT, 70, slotY(5)); // two below the selected: entry 5
    click(SDL_BUTTON_LEFT, cellX(1), cellY(14));
    pushButton(true, SDL_BUTTON_LEFT, 3, 3); // on the bars
    pushButton(false, SDL_BUTTON_LEFT, 3, 3);
    click(SDL_BUTTON_LEFT, 30, 330); // on the screen, but on neither board, palette nor legend
    pushWheel(1);                    // away: entry 4
    click(SDL_BUTTON_LEFT, cellX(2), cellY(14));
    click(SDL_BUTTON_LEFT, 70, slotY(0));  // three above: entry 1
    click(SDL_BUTTON_RIGHT, 70, slotY(6)); // the right button selects nothing
}

const std::string EquivalentKeys =
    "a a "
    "Right Right Right Right Down Down Space "
    "Right Space "
    "Right Right Down Space "
    "Left Left Up a a a a a a a a a a a a a a a a a a Space q q q q q q q q q q q q q q q q q q "
    "a a "
    "Left Left Left Left Left Down Down Down Down Down Down Down Down Down Down Down Space "
    "q "
    "Right Space "
    "q q q";

class EditorMouseTest : public RecordedWindowTest {
  protected:
    void SetUp() override {
        RecordedWindowTest::SetUp();
        fs::create_directory(directory.path() / "DANE");
        SDL_SetWindowSize(theWindow(), WindowWidth, WindowHeight);
    }

    // Runs the editor until Esc; returns the screen just before leaving and the level set
    // that F4 wrote.
    std::pair<Framebuffer, std::vector<std::uint8_t>> runEditorToEnd() {
        EditorState editor;
        GameRun game;
        enterEditor(editor, game, testView());
        while (!editor.leaving) {
            runEditorInput(editor);
        }
        const Framebuffer screen = framebuffer();
        return {screen, readBytes(directory.path() / "DANE" / "mysz.gra")};
    }
};

TEST_F(EditorMouseTest, MouseActionsDoWhatTheirKeysDoToTheByteAndPixel) {
    pushMouseActions();
    for (char c : std::string("mysz")) {
        pushCharacter(c);
    }
    pushKey(SDLK_F4); // after the mouse, so that F4 must wait for every mouse action
    for (char c : std::string("mysz")) {
        pushCharacter(c);
    }
    pushKey(SDLK_RETURN);
    pushKey(SDLK_ESCAPE);
    const auto [mouseScreen, mouseSet] = runEditorToEnd();
    const std::vector<std::string> recorded = recordedWords();

    resetPlatform();
    openGraphics();
    testView().usePictures(readPictureBank(BuiltPictureBank));
    fs::remove(directory.path() / "DANE" / "mysz.gra");
    typeKeys(keys(EquivalentKeys + " m y s z F4 \"mysz\" Enter Esc"));
    const auto [keyScreen, keySet] = runEditorToEnd();

    ASSERT_EQ(mouseSet.size(), keySet.size());
    EXPECT_EQ(mouseSet, keySet);
    EXPECT_TRUE(mouseScreen == keyScreen) << "the screens differ";

    std::vector<std::string> expected;
    for (const KeyPress& key : keys(EquivalentKeys + " m y s z F4 \"mysz\" Enter Esc")) {
        expected.push_back(keyScriptWord(key));
    }
    EXPECT_EQ(recorded, expected) << "the recording holds the mouse actions as their keys";

    // Not two runs that did nothing: the cells painted are in the file.
    Cabin written;
    ASSERT_GE(keySet.size(), static_cast<std::size_t>(GridBytes));
    std::copy(keySet.end() - GridBytes, keySet.end(), written.cells.bytes.begin());
    EXPECT_EQ(getCell(5, 3, written), 3);
    EXPECT_EQ(getCell(6, 3, written), Empty) << "erased by the right button";
    EXPECT_EQ(getCell(8, 4, written), 3);
    EXPECT_EQ(getCell(1, 14, written), 5);
    EXPECT_EQ(getCell(2, 14, written), 4);
    EXPECT_EQ(getCell(7, 3, written), Empty) << "a drag paints the cells it reaches, no others";
}

// A screen that does not take the mouse never sees it: clicks while a prompt or the menu
// reads keys are dropped, and the keys typed after them still come, in order.
TEST_F(EditorMouseTest, ReadersWithoutTheMouseDropItAndKeepTheKeysAfterIt) {
    click(SDL_BUTTON_LEFT, cellX(3), cellY(3));
    pushCharacter('x');
    pushWheel(1);
    pushCharacter('y');
    EXPECT_EQ(readKey(), 'x');
    EXPECT_EQ(readKey(), 'y');
    EXPECT_FALSE(keyPressed());

    // Taken by a wait for the mouse, then left to a reader of keys alone.
    click(SDL_BUTTON_LEFT, cellX(3), cellY(3));
    pushCharacter('u');
    click(SDL_BUTTON_RIGHT, cellX(4), cellY(3));
    pushCharacter('v');
    waitForKeyOrPointer();
    std::vector<PointerEvent> seen;
    const auto note = [&](const PointerEvent& event) {
        seen.push_back(event);
        return std::vector<KeyPress>{};
    };
    EXPECT_TRUE(handleNextPointerEvent(note));
    EXPECT_TRUE(handleNextPointerEvent(note));
    EXPECT_FALSE(handleNextPointerEvent(note)) << "u comes before the right click";
    const std::vector<PointerEvent> expected = {
        {PointerKind::Press, PointerButton::Left, cellX(3), cellY(3), 0},
        {PointerKind::Release, PointerButton::Left, cellX(3), cellY(3), 0},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(readKey(), 'u');
    EXPECT_EQ(readKey(), 'v') << "the right click is dropped, the key after it kept";
}

// The legend below the board: every pixel of its text lies on the command it belongs to, and
// the commands come in their order along each of its two rows, in either language.
class EditorLegendTest : public PlatformTest, public ::testing::WithParamInterface<Language> {};

TEST_P(EditorLegendTest, EveryPixelOfACommandTypesItsFunctionKey) {
    ASSERT_TRUE(selectLanguage(GetParam()));
    EditorState editor;
    GameRun game;
    enterEditor(editor, game, testView());
    const TextSettings standing = getTextSettings();
    const Framebuffer& screen = framebuffer();
    const struct {
        int top;
        std::vector<std::uint8_t> keys;
    } rows[] = {{440, {ScanCode::F6, ScanCode::F7}},
                {460, {ScanCode::F1, ScanCode::F2, ScanCode::F3, ScanCode::F4, ScanCode::F5}}};
    for (const auto& row : rows) {
        std::vector<std::uint8_t> found;
        int inkSeen = 0;
        for (int x = 0; x < ScreenWidth; ++x) {
            for (int y = row.top; y < row.top + 20; ++y) {
                const std::optional<KeyPress> key = legendKeyAt(x, y);
                const bool ink = screen[framebufferIndex(x, y)] == 10;
                inkSeen += ink ? 1 : 0;
                EXPECT_TRUE(key || !ink) << "legend ink at " << x << ", " << y << " types nothing";
                if (key && (found.empty() || found.back() != key->scan)) {
                    found.push_back(key->scan);
                }
            }
        }
        EXPECT_GT(inkSeen, 100);
        EXPECT_EQ(found, row.keys) << "the row at " << row.top;
    }
    EXPECT_FALSE(legendKeyAt(20, 439));
    EXPECT_FALSE(legendKeyAt(cellX(3), cellY(3)));
    EXPECT_TRUE(getTextSettings() == standing) << "the text style is left as it was";
}

std::string languageName(const ::testing::TestParamInfo<Language>& language) {
    return language.param == Language::Polish ? "Polish" : "English";
}

INSTANTIATE_TEST_SUITE_P(Languages, EditorLegendTest,
                         ::testing::Values(Language::Polish, Language::English), languageName);

} // namespace
} // namespace kajuta::test
