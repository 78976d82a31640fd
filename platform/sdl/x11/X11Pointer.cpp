/*
 * Gives pointer positions in root window coordinates, from two sources. globalPointer makes a
 * round trip to the X server and falls back to SDL's stored state; pointerOfSystemEvent reads the
 * position carried by an X event and asks nobody.
 */
#include "platform/sdl/x11/X11Pointer.h"

#if defined(VK_HAVE_X11)
#include <SDL2/SDL_syswm.h>
#endif

namespace platform::sdl {

Point globalPointer(SDL_Window* window) {
#if defined(VK_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
        info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        Window root = 0;
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned int mask = 0;
        // Zero means that the pointer is on another X screen than this root; SDL's answer is then
        // used. The window-relative results are required by the call but not needed.
        if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX,
                          &windowY, &mask) != 0) {
            return Point{rootX, rootY};
        }
    }
#endif
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return Point{x, y};
}

std::optional<Point> pointerOfSystemEvent(const SDL_Event& event) {
#if defined(VK_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    const XEvent& x = event.syswm.msg->msg.x11.event;
    // X keeps the root position in a different structure for each of these event kinds, so the
    // type must pick the union member.
    switch (x.type) {
    case ButtonPress:
    case ButtonRelease:
        return Point{x.xbutton.x_root, x.xbutton.y_root};
    case MotionNotify:
        return Point{x.xmotion.x_root, x.xmotion.y_root};
    case EnterNotify:
    case LeaveNotify:
        return Point{x.xcrossing.x_root, x.xcrossing.y_root};
    default:
        return std::nullopt;
    }
#else
    (void)event;
    return std::nullopt;
#endif
}

} // namespace platform::sdl
