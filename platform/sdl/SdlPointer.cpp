/*
 * Takes the pointer's place from the X server through the window's own connection, and from SDL's
 * global mouse state wherever that fails.
 */
#include "platform/sdl/SdlPointer.h"

#if defined(VK_HAVE_X11)
#include <SDL2/SDL_syswm.h>
#endif

namespace platform::sdl {

Point globalPointer(SDL_Window* window)
{
#if defined(VK_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the version is filled in beforehand.
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        Window root = 0;
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned int mask = 0;
        // Zero means the pointer is on another X screen; SDL's answer then serves.
        if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY,
                          &mask) != 0) {
            return Point{rootX, rootY};
        }
    }
#endif
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return Point{x, y};
}

} // namespace platform::sdl
