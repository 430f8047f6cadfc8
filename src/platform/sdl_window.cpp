// The window back end: an SDL window that shows the screen (sdl_video.h) and takes the
// keyboard, the mouse (sdl_keys.h) and the gamepad (sdl_gamepad.h).
#include "platform/backend.h"
#include "platform/failure.h"
#include "platform/pointer.h"
#include "platform/screen_png.h"
#include "platform/sdl_gamepad.h"
#include "platform/sdl_keys.h"
#include "platform/sdl_video.h"
#include "platform/session.h"
#include "platform/typed_text.h"
#include "platform/x11_window_size.h"
#include "screen/graphics.h"
#include "screen/picture_area.h"
#include "screen/shown_screen.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

namespace kajuta {

namespace {

constexpr const char* WindowTitle = "Kajuta";

// The window may not be made smaller than this (half the screen each way).
constexpr int MinimumWindowWidth = 320;
constexpr int MinimumWindowHeight = 240;

// Whole milliseconds to wait for `micros` of real time: one more than they round up to, as
// SDL's timeout counts in whole milliseconds and may end up to one early.
int waitMilliseconds(double micros) {
    return static_cast<int>(std::ceil(micros / 1000.0)) + 1;
}

// A screen that stayed the same for this many frames in a row (half a second) is shown
// from batches of LongerBatchFrames frames (keys still end the wait at once).
constexpr int QuietFramesBeforeLongerBatches = 30;
constexpr int LongerBatchFrames = 4;

// SDL's video drivers that open no window anyone can see.
bool showsNothing(const char* driver) {
    const std::string_view name = driver != nullptr ? driver : "";
    return name == "offscreen" || name == "dummy";
}

// True when the user chose SDL's video driver (SDL_VIDEODRIVER set and not empty).
bool videoDriverChosen() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    return chosen != nullptr && *chosen != '\0';
}

constexpr const char* NoDisplay =
    "there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY name none "
    "that answers); to run without a window, use --headless --replay FILE";

// Opens SDL's video on a display that shows something: a driver that shows nothing is
// taken only when the user asked for it by name.
void openVideo() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        runtimeError(ErrorCode::AccessDenied, std::string(NoDisplay) + " (" + SDL_GetError() + ")");
    }
    if (showsNothing(SDL_GetCurrentVideoDriver()) && !videoDriverChosen()) {
        SDL_Quit();
        runtimeError(ErrorCode::AccessDenied, NoDisplay);
    }
}

class WindowBackend : public Backend {
  public:
    explicit WindowBackend(const SessionOptions& options)
        : speed_(options.speed > 0 ? options.speed : 1.0) {
        openVideo();
        const int scale = windowScale(options.scale);
        window_ = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   640 * scale, 480 * scale,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            fail("cannot open a window: ");
        }
        SDL_SetWindowMinimumSize(window_, MinimumWindowWidth, MinimumWindowHeight);
        picture_ = std::make_unique<WindowPicture>(window_);
        if (!picture_->canDraw()) {
            fail("cannot draw in the window: ");
        }
        if (options.fullscreen) {
            toggleFullscreen();
        }
        SDL_StartTextInput();
        gamepad_ = std::make_unique<Gamepad>(options.gamepad, options.gamepadKeys);
        SDL_DisplayMode mode{};
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
            frameMicros_ = 1000000.0 / mode.refresh_rate;
        }
        start_ = std::chrono::steady_clock::now();
    }

    ~WindowBackend() override { release(); }

    // The passes run in batches, one per display frame: while the clock is behind real time
    // they run on at once; once it is ahead, what they drew is shown and the program waits
    // for the next frame (or, once the clock's time has come, for a key).
    void announce(const std::string& text, std::uint64_t nowMicros) override {
        SDL_SetWindowTitle(window_, (std::string(WindowTitle) + " \u2014 " + text).c_str());
        titleBackAt_ = nowMicros + AnnounceMicros;
    }

    void clockAdvanced(std::uint64_t nowMicros, std::vector<KeyPress>& typed) override {
        if (titleBackAt_ != 0 && nowMicros >= titleBackAt_) {
            SDL_SetWindowTitle(window_, WindowTitle);
            titleBackAt_ = 0;
        }
        const std::uint64_t real = realMicros();
        if (nowMicros <= real) {
            if (static_cast<double>(real) >= lastWaitEnd_ + frameSpan()) {
                present(); // a batch that runs for a whole frame still shows it and takes events
                pump(typed);
                lastWaitEnd_ = static_cast<double>(realMicros());
            }
            return;
        }
        present();
        waitForFrame(nowMicros, typed);
        lastWaitEnd_ = static_cast<double>(realMicros());
    }

    std::uint64_t waitForKeys(std::uint64_t nowMicros, std::vector<KeyPress>& typed) override {
        present();
        while (typed.empty() && !pointerEventWaiting()) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, gamepad_->millisUntilDue(realMicros(), 500)) == 1) {
                handle(event, typed);
            }
            pump(typed);
            if (redrawWanted_) {
                present();
            }
        }
        return std::max(nowMicros, realMicros());
    }

    // Shows what changed since the last time; nothing at all when nothing did.
    void present() override {
        if (!picture_->present(redrawWanted_)) {
            ++quietFrames_;
            return;
        }
        quietFrames_ = 0;
        redrawWanted_ = false;
    }

    bool hasKeyboard() const override { return true; }

    // Over the window, in SDL's simple message box; not where nothing would show it.
    void showFatalError(const std::string& text) override {
        if (showsNothing(SDL_GetCurrentVideoDriver())) {
            return;
        }
        present(); // the screen the fault stopped on, behind the box
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Kajuta", text.c_str(), window_);
    }

  private:
    void release() {
        gamepad_.reset();
        picture_.reset();
        destroy(window_, SDL_DestroyWindow);
        SDL_Quit();
    }

    // A failure while opening: what was opened is closed again before the run-time error.
    [[noreturn]] void fail(const std::string& what) {
        const std::string detail = what + SDL_GetError();
        release();
        runtimeError(ErrorCode::AccessDenied, detail);
    }

    // One display frame in the clock's units.
    double frameSpan() const { return frameMicros_ * speed_; }

    // Waits until the display frame at or after `nowMicros`; a key typed once the clock's
    // time has come ends the wait at once, so that it reaches the screen within a frame.
    // Once the screen has stayed the same for a while, the batches grow to a few frames.
    void waitForFrame(std::uint64_t nowMicros, std::vector<KeyPress>& typed) {
        const double frame = frameSpan();
        const int frames = quietFrames_ >= QuietFramesBeforeLongerBatches ? LongerBatchFrames : 1;
        const auto nextFrame = static_cast<std::uint64_t>(
            (std::ceil(static_cast<double>(nowMicros) / frame) + frames - 1) * frame);
        while (true) {
            const std::uint64_t real = realMicros();
            if (real >= nextFrame || (real >= nowMicros && !typed.empty())) {
                return;
            }
            // One wait to the frame; only a key typed before the clock's time waits for it.
            const std::uint64_t until = real < nowMicros && !typed.empty() ? nowMicros : nextFrame;
            const int longest = waitMilliseconds(static_cast<double>(until - real) / speed_);
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, gamepad_->millisUntilDue(realMicros(), longest)) ==
                1) {
                handle(event, typed);
                quietFrames_ = 0;
            }
            gamepad_->update(realMicros()); // a held direction repeats on time in play too
            gamepad_->repeatHeld(realMicros(), typed);
            if (redrawWanted_) {
                present();
            }
        }
    }

    // The largest whole scale whose window, with its frame, fits the desktop's usable area;
    // 0 when the desktop does not say.
    static int largestScaleThatFits() {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
            return 0;
        }
        const int scale = std::min((usable.w - 16) / 640, (usable.h - 64) / 480);
        return std::max(1, scale);
    }

    // The scale asked for (0: the largest that fits); one that does not fit the desktop
    // gives way to the largest that does, and says so.
    static int windowScale(int asked) {
        const int fits = largestScaleThatFits();
        if (asked <= 0) {
            return std::max(1, fits);
        }
        if (fits > 0 && asked > fits) {
            std::fprintf(stderr,
                         "kajuta: a window at scale %d does not fit the desktop; scale %d\n", asked,
                         fits);
            return fits;
        }
        return asked;
    }

    std::uint64_t realMicros() const {
        const auto elapsed = std::chrono::steady_clock::now() - start_;
        const double micros = static_cast<double>(
            std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
        return static_cast<std::uint64_t>(micros * speed_);
    }

    // The window's size, as a size event gives it. After a fullscreen switch that no window
    // manager carried out (plain X), SDL reports the size it asked for; the X server's own
    // record of the window is then what the display really shows.
    void takeWindowSize(int width, int height) {
        serverWindowSize(window_, width, height);
        picture_->windowSized(width, height);
    }

    void toggleFullscreen() {
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        redrawWanted_ = true;
    }

    void pump(std::vector<KeyPress>& typed) {
        if (gamepad_) {
            gamepad_->update(realMicros());
        }
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) {
            handle(event, typed);
        }
        if (gamepad_) {
            gamepad_->repeatHeld(realMicros(), typed);
        }
    }

    void handle(const SDL_Event& event, std::vector<KeyPress>& typed) {
        if (gamepad_ && gamepad_->handle(event, realMicros(), typed)) {
            return;
        }
        if (isMouseEvent(event)) {
            if (const std::optional<MouseAction> action = mouseActionOf(event)) {
                queueMouse(*action, typed);
            }
            return;
        }
        switch (event.type) {
        case SDL_QUIT:
            throw RunFinished();
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED) {
                takeWindowSize(event.window.data1, event.window.data2);
            }
            redrawWanted_ = true;
            return;
        case SDL_TEXTINPUT:
            handleText(event.text.text, typed);
            return;
        case SDL_KEYDOWN:
            handleKey(event.key, typed);
            return;
        default:
            return;
        }
    }

    void handleText(const char* text, std::vector<KeyPress>& typed) {
        if (altHeld_) {
            return;
        }
        for (const std::uint8_t character : typedCharacters(text)) {
            typed.push_back(KeyPress{character, 0});
        }
    }

    void handleKey(const SDL_KeyboardEvent& key, std::vector<KeyPress>& typed) {
        altHeld_ = (key.keysym.mod & KMOD_ALT) != 0;
        const SDL_Keycode code = key.keysym.sym;
        if (altHeld_ && (code == SDLK_RETURN || code == SDLK_KP_ENTER)) {
            if (key.repeat == 0) {
                toggleFullscreen();
            }
            return;
        }
        if (code == SDLK_F12) {
            if (key.repeat == 0) {
                saveScreenshot();
            }
            return;
        }
        if (const std::optional<KeyPress> game =
                gameKeyOf(code, (key.keysym.mod & KMOD_NUM) != 0)) {
            typed.push_back(*game);
        }
    }

    // A point of the window (in SDL's window coordinates) on the 640 x 480 screen.
    void queueMouse(const MouseAction& action, std::vector<KeyPress>& typed) {
        if (!pointerWanted() || currentVideoMode() == VideoMode::Colour256) {
            return;
        }
        PointerEvent pointer{action.kind, action.button, 0, 0, action.wheelSteps};
        const bool onScreen =
            picture_->windowToScreen(action.windowX, action.windowY, pointer.x, pointer.y);
        // A button let go over the bars still counts, and so does the wheel anywhere.
        if (onScreen || action.kind == PointerKind::Release || action.kind == PointerKind::Wheel) {
            queuePointerEvent(pointer, typed);
        }
    }

    static void saveScreenshot() {
        const std::string file = writeNumberedScreenshot();
        if (file.empty()) {
            std::fprintf(stderr, "kajuta: cannot write a screenshot into screenshots/\n");
            return;
        }
        std::fprintf(stderr, "kajuta: screenshot %s\n", file.c_str());
    }

    double speed_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowPicture> picture_;
    // When the title goes back from an announcement to the game's name; 0: it is back.
    std::uint64_t titleBackAt_ = 0;
    double lastWaitEnd_ = 0; // when the program last waited (or took events without waiting)
    double frameMicros_ = 1000000.0 / 60;
    std::unique_ptr<Gamepad> gamepad_;
    int quietFrames_ = 0; // presents in a row that found nothing changed
    bool fullscreen_ = false;
    bool redrawWanted_ = false;
    bool altHeld_ = false;
    std::chrono::steady_clock::time_point start_;
};

} // namespace

std::unique_ptr<Backend> makeWindowBackend(const SessionOptions& options) {
    return std::make_unique<WindowBackend>(options);
}

} // namespace kajuta
