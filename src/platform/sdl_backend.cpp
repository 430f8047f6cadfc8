// The window back end: an SDL window that shows the screen and takes the keyboard.
#include "platform/backend.h"
#include "platform/failure.h"
#include "platform/picture_area.h"
#include "platform/screen_image.h"
#include "platform/session.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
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

class WindowBackend : public Backend {
  public:
    explicit WindowBackend(const SessionOptions& options)
        : speed_(options.speed > 0 ? options.speed : 1.0) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            runtimeError(ErrorCode::AccessDenied,
                         std::string("cannot open a window: ") + SDL_GetError());
        }
        int scale = options.scale;
        if (scale <= 0) {
            scale = largestScale();
        }
        window_ =
            SDL_CreateWindow("Kajuta", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale,
                             480 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            runtimeError(ErrorCode::AccessDenied,
                         std::string("cannot open a window: ") + SDL_GetError());
        }
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_ == nullptr) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (renderer_ == nullptr) {
            runtimeError(ErrorCode::AccessDenied,
                         std::string("cannot draw in the window: ") + SDL_GetError());
        }
        if (options.fullscreen) {
            toggleFullscreen();
        }
        SDL_StartTextInput();
        SDL_DisplayMode mode{};
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
            frameMicros_ = 1000000u / static_cast<unsigned>(mode.refresh_rate);
        }
        start_ = std::chrono::steady_clock::now();
    }

    ~WindowBackend() override {
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
        }
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        SDL_Quit();
    }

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
            if (SDL_WaitEventTimeout(&event, 500) == 1) {
                handle(event, typed);
                pump(typed);
            }
            if (redrawWanted_) {
                redrawWanted_ = false;
                present();
            }
        }
        return std::max(nowMicros, realMicros());
    }

    void present() override {
        ScreenImage image = currentScreenImage();
        if (texture_ == nullptr || image.width != textureWidth_) {
            if (texture_ != nullptr) {
                SDL_DestroyTexture(texture_);
            }
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24,
                                         SDL_TEXTUREACCESS_STREAMING, image.width, image.height);
            textureWidth_ = image.width;
        }
        SDL_UpdateTexture(texture_, nullptr, image.rgb.data(), image.width * 3);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect area = placeOnOutput(image.width);
        SDL_RenderCopy(renderer_, texture_, nullptr, &area);
        SDL_RenderPresent(renderer_);
        lastShown_ = std::move(image.rgb);
        lastPresent_ = realMicros();
        redrawWanted_ = false;
    }

    bool hasKeyboard() const override { return true; }

  private:
    // The 4:3 area of the window the screen fills; pixels stay sharp at a whole-number
    // scale of the 640 x 480 screen and are smoothed otherwise (and for the title, whose
    // 320 x 200 pixels are not square in that area).
    SDL_Rect placeOnOutput(int imageWidth) {
        int width = 0;
        int height = 0;
        if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
            SDL_GetWindowSize(window_, &width, &height);
        }
        const PictureArea area = pictureArea(width, height);
        const bool sharp = area.wholeScale > 0 && imageWidth == 640;
        SDL_SetTextureScaleMode(texture_, sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        return SDL_Rect{area.x, area.y, area.width, area.height};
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
        if (redrawWanted_ || currentScreenImage().rgb != lastShown_) {
            present();
        }
    }

    void toggleFullscreen() {
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        redrawWanted_ = true;
    }

    void pump(std::vector<KeyPress>& typed) {
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) {
            handle(event, typed);
        }
    }

    void handle(const SDL_Event& event, std::vector<KeyPress>& typed) {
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
    std::uint64_t lastPresent_ = 0;
    std::uint64_t lastPump_ = 0;
    std::uint64_t frameMicros_ = 16666;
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
