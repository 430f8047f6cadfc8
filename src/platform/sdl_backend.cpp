// The window back end: an SDL window that shows the screen and takes the keyboard.
#include "platform/backend.h"
#include "platform/failure.h"
#include "platform/pointer.h"
#include "platform/screen_png.h"
#include "platform/sdl_gamepad.h"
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

std::uint8_t scanCodeOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_UP:
        return ScanCode::Up;
    case SDLK_DOWN:
        return ScanCode::Down;
    case SDLK_LEFT:
        return ScanCode::Left;
    case SDLK_RIGHT:
        return ScanCode::Right;
    case SDLK_HOME:
        return ScanCode::Home;
    case SDLK_END:
        return ScanCode::End;
    case SDLK_PAGEUP:
        return ScanCode::PgUp;
    case SDLK_PAGEDOWN:
        return ScanCode::PgDn;
    case SDLK_INSERT:
        return ScanCode::Ins;
    case SDLK_DELETE:
        return ScanCode::Del;
    case SDLK_F11:
        return ScanCode::F11;
    default:
        break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        return static_cast<std::uint8_t>(ScanCode::F1 + (key - SDLK_F1));
    }
    return 0;
}

// The keypad's arrows and editing keys, when Num Lock is off.
SDL_Keycode keypadKeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_KP_8:
        return SDLK_UP;
    case SDLK_KP_2:
        return SDLK_DOWN;
    case SDLK_KP_4:
        return SDLK_LEFT;
    case SDLK_KP_6:
        return SDLK_RIGHT;
    case SDLK_KP_7:
        return SDLK_HOME;
    case SDLK_KP_1:
        return SDLK_END;
    case SDLK_KP_9:
        return SDLK_PAGEUP;
    case SDLK_KP_3:
        return SDLK_PAGEDOWN;
    case SDLK_KP_0:
        return SDLK_INSERT;
    case SDLK_KP_PERIOD:
        return SDLK_DELETE;
    default:
        return key;
    }
}

// A GPU that this process may render with: a DRM render node it can open. Without one, an
// OpenGL renderer could only draw in software, which costs far more than SDL's own drawing
// into the window (and loads a large GL stack), so none is created.
bool renderNodeAvailable() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 && access(entry.path().c_str(), R_OK | W_OK) == 0) {
            return true;
        }
    }
    return false;
}

// True for a renderer that draws with OpenGL emulated in software (as under a virtual X
// server on a machine that has a GPU).
bool drawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
        std::string_view(info.name).find("opengl") == std::string_view::npos) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned GlRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(GlRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(name));
    for (std::string_view software : {"llvmpipe", "softpipe", "swrast", "Software"}) {
        if (text.find(software) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The renderer, chosen once: a GPU renderer when there is a GPU, the one SDL_RENDER_DRIVER
// names when the user set it, otherwise none, and the screen is then scaled straight into
// the window's own pixels (which must then not be backed by a renderer of SDL's own).
SDL_Renderer* createRenderer(SDL_Window* window) {
    const bool driverChosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    SDL_Renderer* renderer = nullptr;
    if (driverChosen) {
        renderer = SDL_CreateRenderer(window, -1, 0);
    } else if (renderNodeAvailable()) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer != nullptr && drawsInSoftware(renderer)) {
            SDL_DestroyRenderer(renderer); // a GPU that this display cannot use
            renderer = nullptr;
        }
    }
    if (renderer == nullptr) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    return renderer;
}

bool holdsArgbPixels(const SDL_Surface& surface) {
    return surface.format->BytesPerPixel == 4 && surface.format->Rmask == 0x00ff0000u &&
           surface.format->Gmask == 0x0000ff00u && surface.format->Bmask == 0x000000ffu;
}

// The four black bars of an output around `area` (some of them empty).
std::array<SDL_Rect, 4> barsAround(int outputWidth, int outputHeight, const PictureArea& area) {
    return {{
        {0, 0, outputWidth, area.y},
        {0, area.y + area.height, outputWidth, outputHeight - area.y - area.height},
        {0, area.y, area.x, area.height},
        {area.x + area.width, area.y, outputWidth - area.x - area.width, area.height},
    }};
}

// Gives an SDL object back, if there is one, and forgets it.
template <typename Object> void destroy(Object*& object, void (*giveBack)(Object*)) {
    if (object != nullptr) {
        giveBack(object);
        object = nullptr;
    }
}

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

std::uint8_t plainCodeOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_ESCAPE:
        return 27;
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    default:
        return 0;
    }
}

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
        SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
        renderer_ = createRenderer(window_);
        if (renderer_ == nullptr && SDL_GetWindowSurface(window_) == nullptr) {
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
        const PictureRows& changed = screen_.refresh();
        if (changed.none() && !redrawWanted_) {
            ++quietFrames_;
            return;
        }
        quietFrames_ = 0;
        if (renderer_ != nullptr) {
            presentWithRenderer(changed);
        } else {
            presentOnSurface(changed);
        }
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

    // Where a point of the window (in window coordinates, as SDL's mouse events give them)
    // falls on the 640 x 480 screen as it is shown now; false on the black bars around it.
    // It lays the window out as the next present will.
    bool windowToScreen(int windowX, int windowY, int& screenX, int& screenY) const {
        if (windowWidth_ <= 0 || windowHeight_ <= 0) {
            return false;
        }
        int outputWidth = 0;
        int outputHeight = 0;
        outputSize(outputWidth, outputHeight);
        const int outputX = windowX * outputWidth / windowWidth_;
        const int outputY = windowY * outputHeight / windowHeight_;
        return outputToScreen(pictureArea(outputWidth, outputHeight), outputX, outputY, screenX,
                              screenY);
    }

  private:
    void release() {
        gamepad_.reset();
        destroy(stage_, SDL_DestroyTexture);
        destroy(texture_, SDL_DestroyTexture);
        destroy(renderer_, SDL_DestroyRenderer);
        destroy(staging_, SDL_FreeSurface);
        destroy(window_, SDL_DestroyWindow);
        SDL_Quit();
    }

    // A failure while opening: what was opened is closed again before the run-time error.
    [[noreturn]] void fail(const std::string& what) {
        const std::string detail = what + SDL_GetError();
        release();
        runtimeError(ErrorCode::AccessDenied, detail);
    }

    // The pixels the picture is laid out in: the renderer's output, or the window's pixels
    // as far as the window really reaches (its top-left part, when SDL made them for a size
    // that the window never took).
    void outputSize(int& width, int& height) const {
        if (renderer_ != nullptr) {
            SDL_GetRendererOutputSize(renderer_, &width, &height);
            return;
        }
        int believedWidth = 0;
        int believedHeight = 0;
        SDL_GetWindowSize(window_, &believedWidth, &believedHeight);
        SDL_GetWindowSizeInPixels(window_, &width, &height);
        width = std::min(width, windowWidth_ * width / std::max(1, believedWidth));
        height = std::min(height, windowHeight_ * height / std::max(1, believedHeight));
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

    // The streaming texture holds the screen; the renderer scales it: nearest at a whole
    // scale, otherwise sharp (nearest into a texture of whole multiples, then linear).
    void presentWithRenderer(const PictureRows& changed) {
        const int width = screen_.width();
        const int height = screen_.height();
        PictureRows rows = changed;
        if (texture_ == nullptr || width != textureWidth_) {
            destroy(texture_, SDL_DestroyTexture);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height);
            textureWidth_ = width;
            rows.set();
        }
        uploadRows(rows, width, height);
        SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
        const PictureArea area = pictureArea(outputWidth_, outputHeight_);
        const SDL_Rect target{area.x, area.y, area.width, area.height};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_Texture* stage = area.wholeScale == 0 ? sharpStage(width, height, area) : nullptr;
        if (stage != nullptr) {
            SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
            SDL_SetRenderTarget(renderer_, stage);
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, stage, nullptr, &target);
        } else {
            SDL_SetTextureScaleMode(texture_, area.wholeScale != 0 ? SDL_ScaleModeNearest
                                                                   : SDL_ScaleModeLinear);
            SDL_RenderCopy(renderer_, texture_, nullptr, &target);
        }
        SDL_RenderPresent(renderer_);
    }

    // Runs of changed rows into the streaming texture.
    void uploadRows(const PictureRows& rows, int width, int height) {
        for (int row = 0; row < height;) {
            if (!rows.test(static_cast<std::size_t>(row))) {
                ++row;
                continue;
            }
            int end = row + 1;
            while (end < height && rows.test(static_cast<std::size_t>(end))) {
                ++end;
            }
            const SDL_Rect band{0, row, width, end - row};
            SDL_UpdateTexture(texture_, &band,
                              screen_.pixels() + static_cast<std::ptrdiff_t>(row) * width,
                              width * 4);
            row = end;
        }
    }

    // The texture of the first, nearest stage of sharp scaling (linear when drawn from);
    // nothing when the renderer cannot draw into textures.
    SDL_Texture* sharpStage(int width, int height, const PictureArea& area) {
        const int stageWidth = width * sharpStageFactor(width, area.width);
        const int stageHeight = height * sharpStageFactor(height, area.height);
        if (stage_ != nullptr && stageWidth == stageWidth_ && stageHeight == stageHeight_) {
            return stage_;
        }
        destroy(stage_, SDL_DestroyTexture);
        stage_ = SDL_RenderTargetSupported(renderer_)
                     ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, stageWidth, stageHeight)
                     : nullptr;
        stageWidth_ = stageWidth;
        stageHeight_ = stageHeight;
        if (stage_ != nullptr) {
            SDL_SetTextureScaleMode(stage_, SDL_ScaleModeLinear);
        }
        return stage_;
    }

    // Without a renderer: the changed rows are scaled straight into the window's pixels and
    // only they are sent to the display; the whole window after it changed or was exposed.
    void presentOnSurface(const PictureRows& changed) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) {
            return;
        }
        outputSize(outputWidth_, outputHeight_);
        outputWidth_ = std::min(outputWidth_, surface->w);
        outputHeight_ = std::min(outputHeight_, surface->h);
        const PictureArea area = pictureArea(outputWidth_, outputHeight_);
        const bool whole = redrawWanted_ || surface != surface_ ||
                           !scaler_.fits(screen_.width(), screen_.height(), area) ||
                           surface->w != surfaceWidth_ || surface->h != surfaceHeight_;
        PictureRows rows = changed;
        if (whole) {
            scaler_ = PictureScaler(screen_.width(), screen_.height(), area);
            surface_ = surface;
            surfaceWidth_ = surface->w;
            surfaceHeight_ = surface->h;
            rows.set();
        }
        drawn_.clear();
        if (!drawScaled(*surface, area, rows, whole)) {
            return;
        }
        if (whole) {
            SDL_UpdateWindowSurface(window_);
            return;
        }
        updated_.clear();
        for (const RowRun& run : drawn_) {
            updated_.push_back(
                SDL_Rect{area.x, area.y + run.begin, area.width, run.end - run.begin});
        }
        if (!updated_.empty()) {
            SDL_UpdateWindowSurfaceRects(window_, updated_.data(),
                                         static_cast<int>(updated_.size()));
        }
    }

    // Scales the marked rows into the surface (and the bars around, when `whole`); a
    // surface of another pixel layout is drawn through a picture of our own.
    bool drawScaled(SDL_Surface& surface, const PictureArea& area, const PictureRows& rows,
                    bool whole) {
        if (whole) {
            const auto bars = barsAround(surface.w, surface.h, area);
            SDL_FillRects(&surface, bars.data(), 4, SDL_MapRGB(surface.format, 0, 0, 0));
        }
        if (holdsArgbPixels(surface)) {
            if (SDL_LockSurface(&surface) != 0) {
                return false;
            }
            scaler_.draw(screen_.pixels(), rows, static_cast<std::uint32_t*>(surface.pixels),
                         surface.pitch / 4, drawn_);
            SDL_UnlockSurface(&surface);
            return true;
        }
        if (staging_ == nullptr || staging_->w != surface.w || staging_->h != surface.h) {
            destroy(staging_, SDL_FreeSurface);
            staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface.w, surface.h, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
            if (staging_ == nullptr) {
                return false;
            }
        }
        scaler_.draw(screen_.pixels(), rows, static_cast<std::uint32_t*>(staging_->pixels),
                     staging_->pitch / 4, drawn_);
        for (const RowRun& run : drawn_) {
            SDL_Rect band{area.x, area.y + run.begin, area.width, run.end - run.begin};
            SDL_Rect into = band;
            SDL_BlitSurface(staging_, &band, &surface, &into);
        }
        return true;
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
        windowWidth_ = width;
        windowHeight_ = height;
        serverWindowSize(window_, windowWidth_, windowHeight_);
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
        if (handleMouse(event, typed)) {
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
        const bool numLock = (key.keysym.mod & KMOD_NUM) != 0;
        const SDL_Keycode code = numLock ? key.keysym.sym : keypadKeyOf(key.keysym.sym);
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
        if (const std::uint8_t plain = plainCodeOf(code); plain != 0) {
            typed.push_back(KeyPress{plain, 0});
            return;
        }
        if (const std::uint8_t scan = scanCodeOf(code); scan != 0) {
            typed.push_back(KeyPress{0, scan});
        }
    }

    // Mouse events, mapped to the screen, for a screen that takes them (true); any other
    // event is left alone (false).
    bool handleMouse(const SDL_Event& event, std::vector<KeyPress>& typed) {
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            queueMouse(
                event.type == SDL_MOUSEBUTTONDOWN ? PointerKind::Press : PointerKind::Release,
                pointerButtonOf(event.button.button), event.button.x, event.button.y, 0, typed);
            return true;
        case SDL_MOUSEMOTION:
            if ((event.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) != 0) {
                const bool left = (event.motion.state & SDL_BUTTON_LMASK) != 0;
                queueMouse(PointerKind::Drag, left ? PointerButton::Left : PointerButton::Right,
                           event.motion.x, event.motion.y, 0, typed);
            }
            return true;
        case SDL_MOUSEWHEEL: {
            const int steps =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            if (steps != 0) {
                queueMouse(PointerKind::Wheel, PointerButton::Other, 0, 0, steps, typed);
            }
            return true;
        }
        default:
            return false;
        }
    }

    static PointerButton pointerButtonOf(Uint8 button) {
        if (button == SDL_BUTTON_LEFT) {
            return PointerButton::Left;
        }
        return button == SDL_BUTTON_RIGHT ? PointerButton::Right : PointerButton::Other;
    }

    // A point of the window (in SDL's window coordinates) on the 640 x 480 screen.
    void queueMouse(PointerKind kind, PointerButton button, int windowX, int windowY, int steps,
                    std::vector<KeyPress>& typed) {
        if (!pointerWanted() || currentVideoMode() == VideoMode::Colour256) {
            return;
        }
        PointerEvent pointer{kind, button, 0, 0, steps};
        const bool onScreen = windowToScreen(windowX, windowY, pointer.x, pointer.y);
        // A button let go over the bars still counts, and so does the wheel anywhere.
        if (onScreen || kind == PointerKind::Release || kind == PointerKind::Wheel) {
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
    // When the title goes back from an announcement to the game's name; 0: it is back.
    std::uint64_t titleBackAt_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    SDL_Texture* stage_ = nullptr;
    int stageWidth_ = 0;
    int stageHeight_ = 0;
    ShownScreen screen_;
    PictureScaler scaler_;
    SDL_Surface* surface_ = nullptr; // the window surface drawn last, and its size
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    SDL_Surface* staging_ = nullptr;
    std::vector<RowRun> drawn_;
    std::vector<SDL_Rect> updated_;
    int windowWidth_ = 0; // the window's size in window coordinates, from its size events
    int windowHeight_ = 0;
    int outputWidth_ = 0; // the pixels the picture is laid out in
    int outputHeight_ = 0;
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
