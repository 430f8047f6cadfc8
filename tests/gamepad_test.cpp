// The gamepad under SDL's virtual joystick: buttons and sticks reach the game as the keys of
// the gamepad table, in order, through the key buffer (and a recording); hot-plugging.
#include "controls/gamepad_keys.h"
#include "controls/settings.h"
#include "game/session_input.h"
#include "platform/sdl_gamepad.h"

#include "play_fixture.h"
#include "window_fixture.h"

namespace kajuta::test {
namespace {

class GamepadTest : public WindowTest {
  protected:
    SDL_Joystick* pad = nullptr;
    bool gamepadOn = true;
    std::string recordFile;

    void SetUp() override {
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        WindowTest::SetUp();
    }
    // The pad is plugged in before the game starts (see the hot-plug test for after).
    void prepareSession(SessionOptions& options) override {
        options.gamepad = gamepadOn;
        options.recordPath = recordFile;
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        const int index = attachVirtualGamepad("first pad");
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = openAtRest(index);
    }
    // The joystick of a pad, its triggers let go (a virtual axis starts half way).
    static SDL_Joystick* openAtRest(int index) {
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        SDL_JoystickUpdate();
        return joystick;
    }

    // Sets a button or an axis and lets SDL turn the change into events at once.
    static void button(SDL_Joystick* on, SDL_GameControllerButton which, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(on, which, down ? 1 : 0), 0) << SDL_GetError();
        SDL_JoystickUpdate();
    }
    static void axis(SDL_Joystick* on, SDL_GameControllerAxis which, int value) {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(on, which, static_cast<Sint16>(value)), 0)
            << SDL_GetError();
        SDL_JoystickUpdate();
    }
    static void click(SDL_Joystick* on, SDL_GameControllerButton which) {
        button(on, which, true);
        button(on, which, false);
    }
    static void flick(SDL_Joystick* on, SDL_GameControllerAxis which, int value) {
        axis(on, which, value);
        axis(on, which, 0);
    }
    // The keys read from the game until (and without) the keyboard's "z".
    static std::string keysReadUntilZ() {
        pushCharacter('z');
        std::string words;
        for (KeyPress key = readKeyPress(); key.code != 'z'; key = readKeyPress()) {
            words += (words.empty() ? "" : " ") + keyScriptWord(key);
        }
        return words;
    }
};

TEST_F(GamepadTest, ButtonsAndSticksTypeTheirKeysInOrder) {
    for (SDL_GameControllerButton which :
         {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
          SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK,
          SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
          SDL_CONTROLLER_BUTTON_GUIDE}) {
        click(pad, which);
    }
    EXPECT_EQ(keysReadUntilZ(), "Space n Tab t Enter Esc q u") << "guide: nothing";
    for (SDL_GameControllerButton which :
         {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
          SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}) {
        click(pad, which);
    }
    pushCharacter('k'); // the keyboard's keys take their place among the pad's
    flick(pad, SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    flick(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    flick(pad, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    flick(pad, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    flick(pad, SDL_CONTROLLER_AXIS_LEFTY, -20000);
    flick(pad, SDL_CONTROLLER_AXIS_LEFTX, 20000);
    flick(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(keysReadUntilZ(), "Up Down Left Right k a d w s Up Right");
}

// With play's keys moved, the pad types them while play takes its keys, so the d-pad walks
// and LT+Back gives up as before; elsewhere (the menu, a prompt) it types its own keys.
TEST_F(GamepadTest, InPlayThePadTypesTheKeysThePlayerMovedTheActionsTo) {
    setPlayKeyBindings(parseSettings("key-up = i\nkey-give-up = Del\n").settings.playKeys);
    const auto upAndGiveUp = [this] {
        click(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
        axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
        click(pad, SDL_CONTROLLER_BUTTON_BACK);
        axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    };
    upAndGiveUp();
    EXPECT_EQ(keysReadUntilZ(), "Up Backspace") << "outside play: the pad's own keys";

    SessionPlayInput input;
    upAndGiveUp();
    input.wait(500);
    ASSERT_TRUE(keyPressed());
    EXPECT_EQ(readKeyPress(), keys("i").front()) << "the key up was moved to";
    EXPECT_EQ(readKeyPress(), keys("Del").front()) << "the key give-up was moved to";

    // Through a whole cabin: right moved to j, the pad's right solves it; without the mend
    // the Esc typed after it would leave the cabin unsolved.
    setPlayKeyBindings(parseSettings("key-right = j\n").settings.playKeys);
    openGraphics();
    click(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    pushKey(SDLK_ESCAPE);
    EXPECT_EQ(playCabin(cabinFromRows({"@ES"}), false, testView(), input), PlayResult::Solved);
    setPlayKeyBindings({});
}

TEST_F(GamepadTest, TheLeftTriggerGivesTheSecondKeys) {
    axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    for (SDL_GameControllerButton which :
         {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
          SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_X,
          SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_START,
          SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK,
          SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}) {
        click(pad, which);
    }
    // The key buffer holds 15 keys: these are read before the next ones come.
    EXPECT_EQ(keysReadUntilZ(), "F1 F2 F3 F4 F5 F6 F7 F8 F9 Backspace h");
    click(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    flick(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    flick(pad, SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    click(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(keysReadUntilZ(), "q F7 a Space") << "a control without a second key gives its own";
}

// Past half the travel a stick types, below a quarter it lets go; between, nothing changes.
TEST_F(GamepadTest, SticksTypeOncePerPushPastHalfTheirTravel) {
    for (int value : {8000, 16000, 16500, 12000, 16500, 5000, 17000, 0, -17000, -9000, -17000, -100,
                      32767, -32768, 0}) {
        axis(pad, SDL_CONTROLLER_AXIS_LEFTX, value);
    }
    EXPECT_EQ(keysReadUntilZ(), "Right Right Left Right Left");
}

// A held direction repeats like a held key; letting go stops it at once.
TEST_F(GamepadTest, AHeldDirectionRepeatsUntilLetGo) {
    button(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    const Uint64 pressed = SDL_GetTicks64();
    for (int count = 0; count < 4; ++count) {
        EXPECT_EQ(readKeyPress(), (KeyPress{0, ScanCode::Down})) << count;
    }
    EXPECT_GE(SDL_GetTicks64() - pressed, (RepeatDelayMicros + 2 * RepeatIntervalMicros) / 1000);
    button(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768); // the stick repeats as well
    EXPECT_EQ(readKeyPress(), (KeyPress{0, ScanCode::Left}));
    EXPECT_EQ(readKeyPress(), (KeyPress{0, ScanCode::Left}));
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(keysReadUntilZ(), "");
}

class RecordedGamepadTest : public GamepadTest {
  protected:
    void prepareSession(SessionOptions& options) override {
        recordFile = (directory.path() / "record.txt").string();
        GamepadTest::prepareSession(options);
    }
};

TEST_F(RecordedGamepadTest, ARecordingHoldsThePadsKeysAsKeys) {
    click(pad, SDL_CONTROLLER_BUTTON_START);
    flick(pad, SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    click(pad, SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(keysReadUntilZ(), "Enter a t");
    endSession();
    const ParsedScript recorded = parseKeyScript(readText(recordFile));
    ASSERT_FALSE(recorded.error.has_value()) << readText(recordFile);
    std::vector<KeyPress> recordedKeys;
    for (const ScriptKey& key : recorded.keys) {
        recordedKeys.push_back(key.key);
    }
    EXPECT_EQ(recordedKeys, keys("Enter a t z"));
}

class GamepadOffTest : public GamepadTest {
  protected:
    void prepareSession(SessionOptions& options) override {
        gamepadOn = false;
        GamepadTest::prepareSession(options);
    }
};

TEST_F(GamepadOffTest, ASwitchedOffGamepadTypesNothing) {
    click(pad, SDL_CONTROLLER_BUTTON_A);
    flick(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_EQ(keysReadUntilZ(), "");
}

// The first pad that appears is the one used; when it goes, the next one present takes over.
TEST_F(GamepadTest, PadsPluggedInLaterTakeOverWhenTheFirstGoes) {
    const int secondIndex = attachVirtualGamepad("second pad");
    ASSERT_GE(secondIndex, 0) << SDL_GetError();
    SDL_Joystick* second = openAtRest(secondIndex);
    click(second, SDL_CONTROLLER_BUTTON_A);
    click(pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(keysReadUntilZ(), "n") << "only the first pad counts";

    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
    SDL_JoystickUpdate();
    EXPECT_EQ(keysReadUntilZ(), "");
    click(second, SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(keysReadUntilZ(), "t");

    SDL_JoystickClose(second);
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
    const int thirdIndex = attachVirtualGamepad("third pad");
    ASSERT_GE(thirdIndex, 0) << SDL_GetError();
    SDL_Joystick* third = openAtRest(thirdIndex);
    EXPECT_EQ(keysReadUntilZ(), "") << "the game has seen the pad arrive";
    click(third, SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(keysReadUntilZ(), "Tab");
    SDL_JoystickClose(third);
}

TEST(GamepadKeys, HelpListsEveryControlWithItsKeys) {
    const std::string help = gamepadKeysText();
    for (const char* line : {"  A                      Space     jump to the next teleport",
                             "    + left trigger       F9        save the game",
                             "  right stick left       a         shoot left; editor: next tile"}) {
        EXPECT_NE(help.find(line), std::string::npos) << line << "\n" << help;
    }
}

TEST(GamepadKeys, TheManualShowsTheTableAsHelpDoes) {
    std::string indented;
    const std::string help = gamepadKeysText();
    for (std::size_t start = 0; start < help.size();) {
        const std::size_t end = help.find('\n', start);
        indented += "    " + help.substr(start, end - start + 1);
        start = end + 1;
    }
    EXPECT_NE(readText(std::string(KAJUTA_SOURCE_DIR) + "/docs/playing.md").find(indented),
              std::string::npos)
        << "docs/playing.md should show the gamepad table as --help prints it:\n"
        << indented;
}

} // namespace
} // namespace kajuta::test
