#include "platform/sdl/x11/X11Resources.h"

#include <SDL2/SDL.h>

#if defined(VK_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#endif

namespace platform::sdl {

#if defined(VK_HAVE_X11)

std::optional<std::string> desktopResourceDatabase() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return std::nullopt;
    }
    // SDL names its connection only through a window; a short connection of
    // our own to the same display reads the one property.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::nullopt;
    }
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<std::string> text;
    // Resource databases are a few kilobytes; a megabyte is read at most.
    if (XGetWindowProperty(display, RootWindow(display, 0), XA_RESOURCE_MANAGER, 0, 256 * 1024, False,
                           XA_STRING, &actualType, &actualFormat, &count, &remaining, &data) == Success &&
        actualType == XA_STRING && actualFormat == 8 && data != nullptr) {
        text = std::string(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    XCloseDisplay(display);
    return text;
}

#else

std::optional<std::string> desktopResourceDatabase() {
    return std::nullopt;
}

#endif

} // namespace platform::sdl
