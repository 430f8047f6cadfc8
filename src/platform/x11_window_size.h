#pragma once
// The window's size as the X server records it.
//
// Contract: on X11, serverWindowSize puts the window's size as the server has it into width
// and height (after a fullscreen switch that no window manager carried out, SDL reports the
// size it asked for, not the one the window has). Elsewhere, or when the server cannot be
// asked, width and height stay as they are. libX11 is the one SDL's X11 driver loaded; it is
// looked up at run time, not linked.

#include <SDL.h>

namespace kajuta {

void serverWindowSize(SDL_Window* window, int& width, int& height);

} // namespace kajuta
