#pragma once
// The window's picture: the screen of the current mode scaled into an SDL window. Only the
// SDL back end sees this.
//
// Contract:
// - The renderer is chosen once: a GPU renderer when there is a GPU (a DRM render node this
//   process may open, and not OpenGL emulated in software), the one SDL_RENDER_DRIVER names
//   when the user set it, otherwise none, and the screen is then scaled straight into the
//   window's own pixels.
// - The picture keeps 4:3 with black bars (pictureArea): nearest at a whole scale, otherwise
//   sharp (nearest to the largest whole multiple that fits, then linear).
// - present shows the rows that changed since the last present, or the whole window with
//   `redraw` (after it was resized, exposed or switched to fullscreen); it returns false,
//   having sent nothing to the display, when nothing changed and no redraw was asked for.

#include "screen/picture_area.h"
#include "screen/shown_screen.h"

#include <SDL.h>

#include <vector>

namespace kajuta {

// Gives an SDL object back, if there is one, and forgets it.
template <typename Object> void destroy(Object*& object, void (*giveBack)(Object*)) {
    if (object != nullptr) {
        giveBack(object);
        object = nullptr;
    }
}

class WindowPicture {
  public:
    explicit WindowPicture(SDL_Window* window);
    ~WindowPicture();
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    // False when the window can be drawn in neither way.
    bool canDraw() const;
    // The window's size in window coordinates, as its size events give it.
    void windowSized(int width, int height);
    bool present(bool redraw);
    // Where a point of the window (in window coordinates, as SDL's mouse events give them)
    // falls on the 640 x 480 screen as it is shown now; false on the black bars around it.
    // It lays the window out as the next present will.
    bool windowToScreen(int windowX, int windowY, int& screenX, int& screenY) const;

  private:
    void outputSize(int& width, int& height) const;
    void presentWithRenderer(const PictureRows& changed);
    void uploadRows(const PictureRows& rows, int width, int height);
    SDL_Texture* sharpStage(int width, int height, const PictureArea& area);
    void presentOnSurface(const PictureRows& changed, bool redraw);
    bool drawScaled(SDL_Surface& surface, const PictureArea& area, const PictureRows& rows,
                    bool whole);

    SDL_Window* window_;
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
};

} // namespace kajuta
