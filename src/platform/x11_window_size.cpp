// Kept apart from the rest of the window back end: the X11 headers define names (KeyPress,
// Window, Display) that would clash with the game's own.
#include "platform/x11_window_size.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace kajuta {

void serverWindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr) {
        return;
    }
    using GetGeometry = int (*)(Display*, Drawable, ::Window*, int*, int*, unsigned*, unsigned*,
                                unsigned*, unsigned*);
    const auto getGeometry = reinterpret_cast<GetGeometry>(dlsym(x11, "XGetGeometry"));
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned w = 0;
    unsigned h = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (getGeometry != nullptr &&
        getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border,
                    &depth) != 0 &&
        w > 0 && h > 0) {
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }
    dlclose(x11);
#else
    static_cast<void>(window);
    static_cast<void>(width);
    static_cast<void>(height);
#endif
}

} // namespace kajuta
