// The window back end: an SDL window that shows the screen and takes the keyboard.
#include "platform/backend.h"
#include "platform/failure.h"
#include "platform/graphics.h"
#include "platform/picture_area.h"
#include "platform/screen_image.h"
#include "platform/sdl_gamepad.h"
#include "platform/session.h"
#include "platform/vga256.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>

namespace kajuta {

namespace {

constexpr std::uint64_t SleepThresholdMicros = 2000;
constexpr std::uint64_t PumpIntervalMicros = 2000;

std::uint8_t scanCodeOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_UP:
        return 72;
    case SDLK_DOWN:
        return 80;
    case SDLK_LEFT:
        return 75;
    case SDLK_RIGHT:
        return 77;
    case SDLK_HOME:
        return 71;
    case SDLK_END:
        return 79;
    case SDLK_PAGEUP:
        return 73;
    case SDLK_PAGEDOWN:
        return 81;
    case SDLK_INSERT:
        return 82;
    case SDLK_DELETE:
        return 83;
    case SDLK_F11:
        return 133;
    default:
        break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        return static_cast<std::uint8_t>(59 + (key - SDLK_F1));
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

// The screen as the program keeps it (the mode's pixel bytes, and the palette in the title
// mode): cheap to compare, so an unchanged screen is never converted and shown again.
void copyScreenSource(std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (currentVideoMode() != VideoMode::Colour256) {
        bytes.assign(framebuffer().begin(), framebuffer().end());
        return;
    }
    bytes.assign(videoMemory().begin(), videoMemory().end());
    for (int index = 0; index < 256; ++index) {
        const PaletteEntry entry = paletteEntry(index);
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
}

bool screenSourceIs(const std::vector<std::uint8_t>& bytes) {
    if (currentVideoMode() != VideoMode::Colour256) {
        return std::equal(bytes.begin(), bytes.end(), framebuffer().begin(), framebuffer().end());
    }
    const VideoMemory& memory = videoMemory();
    if (bytes.size() != memory.size() + 256 * 3 ||
        !std::equal(memory.begin(), memory.end(), bytes.begin())) {
        return false;
    }
    for (int index = 0; index < 256; ++index) {
        const PaletteEntry entry = paletteEntry(index);
        if (!std::equal(entry.begin(), entry.end(),
                        bytes.begin() + static_cast<std::ptrdiff_t>(memory.size() + index * 3))) {
            return false;
        }
    }
    return true;
}

std::uint32_t opaque(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return 0xff000000u | static_cast<std::uint32_t>(red) << 16 |
           static_cast<std::uint32_t>(green) << 8 | blue;
}

std::uint8_t sixBitToEight(std::uint8_t value) {
    return static_cast<std::uint8_t>((value & 63) * 255 / 63);
}

// The screen of the current mode as ARGB pixels, through a table of its colours; returns
// the width (640, or 320 in the title mode).
int screenPixels(std::vector<std::uint32_t>& pixels) {
    if (currentVideoMode() == VideoMode::Colour256) {
        std::array<std::uint32_t, 256> colours{};
        for (int index = 0; index < 256; ++index) {
            const PaletteEntry entry = paletteEntry(index);
            colours[static_cast<std::size_t>(index)] =
                opaque(sixBitToEight(entry[0]), sixBitToEight(entry[1]), sixBitToEight(entry[2]));
        }
        pixels.resize(videoMemory().size());
        std::transform(videoMemory().begin(), videoMemory().end(), pixels.begin(),
                       [&](std::uint8_t index) { return colours[index]; });
        return TitleWidth;
    }
    std::array<std::uint32_t, 16> colours{};
    for (int colour = 0; colour < 16; ++colour) {
        const auto rgb = paletteColour(colour);
        colours[static_cast<std::size_t>(colour)] = opaque(rgb[0], rgb[1], rgb[2]);
    }
    pixels.resize(framebuffer().size());
    std::transform(framebuffer().begin(), framebuffer().end(), pixels.begin(),
                   [&](std::uint8_t colour) { return colours[colour & 15]; });
    return ScreenWidth;
}

// A GPU renderer when there is one. A renderer that draws with OpenGL in software (as
// under a virtual X server) costs far more than SDL's own software drawing into the
// window, so that one is taken instead.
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

// Nothing when there is no GPU renderer: the screen is then drawn straight into the
// window's own pixels.
SDL_Renderer* createRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer != nullptr && !drawsInSoftware(renderer)) {
        return renderer;
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return nullptr;
}

bool holdsArgbPixels(const SDL_Surface& surface) {
    return surface.format->BytesPerPixel == 4 && surface.format->Rmask == 0x00ff0000u &&
           surface.format->Gmask == 0x0000ff00u && surface.format->Bmask == 0x000000ffu;
}

void fillBarsAround(SDL_Surface& surface, const PictureArea& area) {
    const SDL_Rect bars[] = {
        {0, 0, surface.w, area.y},
        {0, area.y + area.height, surface.w, surface.h - area.y - area.height},
        {0, area.y, area.x, area.height},
        {area.x + area.width, area.y, surface.w - area.x - area.width, area.height},
    };
    SDL_FillRects(&surface, bars, 4, SDL_MapRGB(surface.format, 0, 0, 0));
}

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
        int scale = options.scale;
        if (scale <= 0) {
            scale = largestScale();
        }
        window_ =
            SDL_CreateWindow("Kajuta", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale,
                             480 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            fail("cannot open a window: ");
        }
        renderer_ = createRenderer(window_);
        if (renderer_ == nullptr && SDL_GetWindowSurface(window_) == nullptr) {
            fail("cannot draw in the window: ");
        }
        if (options.fullscreen) {
            toggleFullscreen();
        }
        SDL_StartTextInput();
        gamepad_ = std::make_unique<Gamepad>(options.gamepad);
        SDL_DisplayMode mode{};
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
            frameMicros_ = 1000000u / static_cast<unsigned>(mode.refresh_rate);
        }
        start_ = std::chrono::steady_clock::now();
    }

    ~WindowBackend() override { release(); }

    void clockAdvanced(std::uint64_t nowMicros, std::vector<KeyPress>& typed) override {
        const std::uint64_t real = realMicros();
        if (nowMicros > real + SleepThresholdMicros) {
            presentIfDue();
            std::this_thread::sleep_for(std::chrono::microseconds(nowMicros - real));
        }
        if (nowMicros >= lastPump_ + PumpIntervalMicros || nowMicros < lastPump_) {
            lastPump_ = nowMicros;
            pump(typed);
        }
    }

    std::uint64_t waitForKeys(std::uint64_t nowMicros, std::vector<KeyPress>& typed) override {
        present();
        while (typed.empty()) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, gamepad_->millisUntilDue(realMicros(), 500)) == 1) {
                handle(event, typed);
            }
            pump(typed);
            if (redrawWanted_) {
                redrawWanted_ = false;
                present();
            }
        }
        return std::max(nowMicros, realMicros());
    }

    void present() override {
        const int width = screenPixels(pixels_);
        const int height = static_cast<int>(pixels_.size()) / width;
        if (renderer_ != nullptr) {
            presentWithRenderer(width, height);
        } else {
            presentOnSurface(width, height);
        }
        copyScreenSource(lastShown_);
        lastPresent_ = realMicros();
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
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
            texture_ = nullptr;
        }
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        SDL_Quit();
    }

    // A failure while opening: what was opened is closed again before the run-time error.
    [[noreturn]] void fail(const std::string& what) {
        const std::string detail = what + SDL_GetError();
        release();
        runtimeError(ErrorCode::AccessDenied, detail);
    }

    void presentWithRenderer(int width, int height) {
        if (texture_ == nullptr || width != textureWidth_) {
            if (texture_ != nullptr) {
                SDL_DestroyTexture(texture_);
            }
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height);
            textureWidth_ = width;
        }
        SDL_UpdateTexture(texture_, nullptr, pixels_.data(), width * 4);
        const SDL_Rect area = placeOnOutput(width);
        drawBarsAround(area);
        SDL_RenderCopy(renderer_, texture_, nullptr, &area);
        SDL_RenderPresent(renderer_);
    }

    // Without a GPU: the picture is scaled by the nearest pixel straight into the window.
    void presentOnSurface(int width, int height) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) {
            return;
        }
        const PictureArea area = pictureArea(surface->w, surface->h);
        fillBarsAround(*surface, area);
        if (holdsArgbPixels(*surface) && SDL_LockSurface(surface) == 0) {
            scaleNearest(pixels_.data(), width, height,
                         static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, area);
            SDL_UnlockSurface(surface);
        } else {
            SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
                pixels_.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
            SDL_Rect target{area.x, area.y, area.width, area.height};
            SDL_BlitScaled(picture, nullptr, surface, &target);
            SDL_FreeSurface(picture);
        }
        SDL_UpdateWindowSurface(window_);
    }

    // The 4:3 area of the window the screen fills. The 640 x 480 screen stays sharp at a
    // whole-number scale and is smoothed at another; the title, whose pixels are not square
    // in that area and which changes every frame, is always scaled the cheap, sharp way.
    SDL_Rect placeOnOutput(int imageWidth) {
        SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
        const PictureArea area = pictureArea(outputWidth_, outputHeight_);
        const bool smooth = area.wholeScale == 0 && imageWidth == ScreenWidth;
        SDL_SetTextureScaleMode(texture_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        return SDL_Rect{area.x, area.y, area.width, area.height};
    }

    // Black beside or above and below the picture (the picture itself covers the rest).
    void drawBarsAround(const SDL_Rect& area) {
        const SDL_Rect bars[] = {
            {0, 0, outputWidth_, area.y},
            {0, area.y + area.h, outputWidth_, outputHeight_ - area.y - area.h},
            {0, area.y, area.x, area.h},
            {area.x + area.w, area.y, outputWidth_ - area.x - area.w, area.h},
        };
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRects(renderer_, bars, 4);
    }

    static int largestScale() {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
            return 1;
        }
        const int scale = std::min((usable.w - 16) / 640, (usable.h - 64) / 480);
        return std::max(1, scale);
    }

    std::uint64_t realMicros() const {
        const auto elapsed = std::chrono::steady_clock::now() - start_;
        const double micros = static_cast<double>(
            std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
        return static_cast<std::uint64_t>(micros * speed_);
    }

    void presentIfDue() {
        if (realMicros() < lastPresent_ + frameMicros_) {
            return;
        }
        if (redrawWanted_ || !screenSourceIs(lastShown_)) {
            present();
        }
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
        switch (event.type) {
        case SDL_QUIT:
            throw RunFinished();
        case SDL_WINDOWEVENT:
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
        for (const char* c = text; *c != '\0'; ++c) {
            const auto byte = static_cast<unsigned char>(*c);
            if (byte >= 32 && byte < 127) {
                typed.push_back(KeyPress{byte, 0});
            }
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
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    std::vector<std::uint8_t> lastShown_;
    std::vector<std::uint32_t> pixels_;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    std::uint64_t lastPresent_ = 0;
    std::uint64_t lastPump_ = 0;
    std::uint64_t frameMicros_ = 16666;
    std::unique_ptr<Gamepad> gamepad_;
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
