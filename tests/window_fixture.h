#pragma once
// A window session under SDL's offscreen video driver, and typing into it by pushing SDL
// events: for the tests of what the window takes from the keyboard, a gamepad and a mouse.

#include "controls/gamepad_keys.h"
#include "controls/keyscript.h"
#include "test_support.h"

#include <SDL.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace kajuta::test {

inline void pushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

inline void pushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// A character key as the keyboard sends it: the key, then its text.
inline void pushCharacter(char character) {
    pushKey(static_cast<SDL_Keycode>(character));
    const char text[2] = {character, '\0'};
    pushText(text);
}

inline SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 1000; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id); window != nullptr) {
            return window;
        }
    }
    return nullptr;
}

inline bool fullscreen() {
    SDL_Window* window = theWindow();
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// A mouse button pressed or let go at a point of the window.
inline void pushButton(bool down, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(theWindow());
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Closes the window after a while, so that a lost key fails a test instead of hanging it.
inline Uint32 closeTheWindow(Uint32, void*) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    return 0;
}

// SDL unloads the graphics libraries it loaded for the window when it quits, and what those
// libraries keep in their own globals then looks leaked. Allocations made while a window
// session runs are not counted as leaks; every other test still is.
class WindowLeaksIgnored {
  public:
#ifdef __SANITIZE_ADDRESS__
    WindowLeaksIgnored() {
        __lsan_disable();
    }
    ~WindowLeaksIgnored() {
        __lsan_enable();
    }
#endif
};

// A window session in a directory of its own (screenshots go to the working directory).
class WindowTest : public PlatformTest {
  protected:
    WindowLeaksIgnored leaksIgnored;
    TempDir directory{"window"};
    fs::path previous = fs::current_path();
    SDL_TimerID watchdog = 0;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        PlatformTest::SetUp();
        fs::current_path(directory.path());
        SessionOptions options;
        options.headless = false;
        options.scale = 1;
        options.recordLine = keyScriptLine;
        options.gamepadKeys = gamepadKeyFor;
        prepareSession(options);
        startSession(options);
        watchdog = SDL_AddTimer(10000, closeTheWindow, nullptr);
        ASSERT_NE(watchdog, 0) << SDL_GetError();
    }
    // Called just before the session starts, with the options it will have.
    virtual void prepareSession(SessionOptions&) {}
    void TearDown() override {
        SDL_RemoveTimer(watchdog);
        PlatformTest::TearDown();
        fs::current_path(previous);
    }
};

// A window session that records the keys it reads.
class RecordedWindowTest : public WindowTest {
  protected:
    std::string recordFile;
    void prepareSession(SessionOptions& options) override {
        recordFile = (directory.path() / "record.txt").string();
        options.recordPath = recordFile;
    }
    // Ends the session; the words of the keys recorded.
    std::vector<std::string> recordedWords() {
        endSession();
        std::vector<std::string> words;
        for (const ScriptKey& key : parseKeyScript(readText(recordFile)).keys) {
            words.push_back(keyScriptWord(key.key));
        }
        return words;
    }
};

} // namespace kajuta::test
