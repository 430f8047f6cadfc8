// The window's picture: the screen scaled into the window, through SDL's renderer or
// straight into the window's own pixels.
#include "platform/sdl_video.h"

#include "screen/graphics.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace kajuta {

namespace {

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

} // namespace

WindowPicture::WindowPicture(SDL_Window* window) : window_(window) {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    renderer_ = createRenderer(window_);
}

WindowPicture::~WindowPicture() {
    destroy(stage_, SDL_DestroyTexture);
    destroy(texture_, SDL_DestroyTexture);
    destroy(renderer_, SDL_DestroyRenderer);
    destroy(staging_, SDL_FreeSurface);
}

bool WindowPicture::canDraw() const {
    return renderer_ != nullptr || SDL_GetWindowSurface(window_) != nullptr;
}

void WindowPicture::windowSized(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
}

bool WindowPicture::present(bool redraw) {
    const PictureRows& changed = screen_.refresh();
    if (changed.none() && !redraw) {
        return false;
    }
    if (renderer_ != nullptr) {
        presentWithRenderer(changed);
    } else {
        presentOnSurface(changed, redraw);
    }
    return true;
}

// Where a point of the window (in window coordinates, as SDL's mouse events give them)
// falls on the 640 x 480 screen as it is shown now; false on the black bars around it.
// It lays the window out as the next present will.
bool WindowPicture::windowToScreen(int windowX, int windowY, int& screenX, int& screenY) const {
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

// The pixels the picture is laid out in: the renderer's output, or the window's pixels
// as far as the window really reaches (its top-left part, when SDL made them for a size
// that the window never took).
void WindowPicture::outputSize(int& width, int& height) const {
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

// The streaming texture holds the screen; the renderer scales it: nearest at a whole
// scale, otherwise sharp (nearest into a texture of whole multiples, then linear).
void WindowPicture::presentWithRenderer(const PictureRows& changed) {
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
        SDL_SetTextureScaleMode(texture_,
                                area.wholeScale != 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}

// Runs of changed rows into the streaming texture.
void WindowPicture::uploadRows(const PictureRows& rows, int width, int height) {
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
                          screen_.pixels() + static_cast<std::ptrdiff_t>(row) * width, width * 4);
        row = end;
    }
}

// The texture of the first, nearest stage of sharp scaling (linear when drawn from);
// nothing when the renderer cannot draw into textures.
SDL_Texture* WindowPicture::sharpStage(int width, int height, const PictureArea& area) {
    const int stageWidth = width * sharpStageFactor(width, area.width);
    const int stageHeight = height * sharpStageFactor(height, area.height);
    if (stage_ != nullptr && stageWidth == stageWidth_ && stageHeight == stageHeight_) {
        return stage_;
    }
    destroy(stage_, SDL_DestroyTexture);
    stage_ = SDL_RenderTargetSupported(renderer_)
                 ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     stageWidth, stageHeight)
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
void WindowPicture::presentOnSurface(const PictureRows& changed, bool redraw) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        return;
    }
    outputSize(outputWidth_, outputHeight_);
    outputWidth_ = std::min(outputWidth_, surface->w);
    outputHeight_ = std::min(outputHeight_, surface->h);
    const PictureArea area = pictureArea(outputWidth_, outputHeight_);
    const bool whole = redraw || surface != surface_ ||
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
        updated_.push_back(SDL_Rect{area.x, area.y + run.begin, area.width, run.end - run.begin});
    }
    if (!updated_.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, updated_.data(), static_cast<int>(updated_.size()));
    }
}

// Scales the marked rows into the surface (and the bars around, when `whole`); a
// surface of another pixel layout is drawn through a picture of our own.
bool WindowPicture::drawScaled(SDL_Surface& surface, const PictureArea& area,
                               const PictureRows& rows, bool whole) {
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
        staging_ =
            SDL_CreateRGBSurfaceWithFormat(0, surface.w, surface.h, 32, SDL_PIXELFORMAT_ARGB8888);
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

} // namespace kajuta
