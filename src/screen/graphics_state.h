#pragma once
// State of the graphics screen shared by the platform's drawing files.

#include "screen/graphics.h"

namespace kajuta::detail {

struct GraphicsState {
    Framebuffer pixels{};
    ScreenRows writtenRows = ScreenRows().set(); // a new screen has never been shown
    Viewport viewport;
    int colour = 15;
    TextSettings text;
    bool open = false;
};

GraphicsState& graphicsState();
// Writes one pixel in absolute screen coordinates; pixels off the screen are skipped.
void plotAbsolute(int x, int y, int colour);
// Draws a line relative to the viewport in the given colour.
void lineInColour(int x1, int y1, int x2, int y2, int colour);

} // namespace kajuta::detail
