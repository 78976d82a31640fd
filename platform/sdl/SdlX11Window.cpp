/*
 * Reaches past SDL to the X server for what SDL's own calls do not give: a window's X id, the size
 * the server holds, moves and activation sent directly, and size notices read from raw system
 * events. The calls taking an SDL window go through one check that it really lives on X11. On
 * another video driver, or in a build without X11, they answer 0, false or nothing, so callers
 * need no conditional code.
 */
#include "platform/sdl/SdlX11Window.h"

#if defined(VK_HAVE_X11)
#include <SDL2/SDL_syswm.h>
#endif

namespace platform::sdl {

#if defined(VK_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

namespace {

bool x11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    // SDL reads the version before filling the structure and refuses the query if it is not set.
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
           info.subsystem == SDL_SYSWM_X11;
}

} // namespace

unsigned long x11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    return x11Info(window, info) ? info.info.x11.window : 0;
}

// SDL delivers system events only after they are enabled with SDL_EventState. The last field tells
// a notice sent by another client, usually the window manager, from the server's own.
std::optional<CConfigureNotice> configureOfSystemEvent(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != ConfigureNotify)
        return std::nullopt;
    return CConfigureNotice{x.xconfigure.window, Size{x.xconfigure.width, x.xconfigure.height},
                            x.xconfigure.send_event != 0};
}

// Waits for the server's reply, so the size does not depend on what SDL has recorded; the border
// is not included.
std::optional<Size> x11WindowSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info))
        return std::nullopt;
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border,
                     &depth) == 0) {
        return std::nullopt;
    }
    return Size{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

// True means the request was sent, not that the window moved: a window manager may alter or ignore
// it.
bool x11MoveFrame(SDL_Window* window, int x, int y) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info))
        return false;
    XMoveWindow(info.info.x11.display, info.info.x11.window, x, y);
    // Without the flush the request could sit in Xlib's buffer until some later call.
    XFlush(info.info.x11.display);
    return true;
}

bool x11ActivateWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info))
        return false;
    Display* display = info.info.x11.display;
    // Source 2: a pager's request, which no focus-stealing rule holds back.
    constexpr long sourcePager = 2;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = info.info.x11.window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = sourcePager;
    event.xclient.data.l[1] = CurrentTime;
    // Sent to the root window with these masks, the message reaches the window manager, which
    // decides whether to activate.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
    return true;
}

#else

bool x11ActivateWindow(SDL_Window*) {
    return false;
}
bool x11MoveFrame(SDL_Window*, int, int) {
    return false;
}
unsigned long x11WindowOf(SDL_Window*) {
    return 0;
}
std::optional<CConfigureNotice> configureOfSystemEvent(const SDL_Event&) {
    return std::nullopt;
}
std::optional<Size> x11WindowSize(SDL_Window*) {
    return std::nullopt;
}

#endif

} // namespace platform::sdl
