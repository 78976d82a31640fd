#include "platform/sdl/x11/X11FrameProbe.h"

#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/x11/X11MotifHints.h"

#include <SDL2/SDL.h>

#if defined(VK_HAVE_X11)
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>
#include <vector>
#endif

namespace platform::sdl {

#if defined(VK_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The 32-bit items of a window property of the given type; empty when it is
// not set.
std::vector<unsigned long> propertyItems(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &actualFormat,
                           &count, &remaining, &data) == Success &&
        actualType == type && actualFormat == 32 && data != nullptr) {
        // Xlib hands 32-bit items over as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

// A manager that follows the desktop conventions names a window of its own on
// the root window, and that window names itself.
bool managerRuns(Display* display, Window root, Atom check) {
    const std::vector<unsigned long> named = propertyItems(display, root, check, XA_WINDOW);
    if (named.size() != 1) {
        return false;
    }
    const std::vector<unsigned long> own =
        propertyItems(display, static_cast<Window>(named[0]), check, XA_WINDOW);
    return own.size() == 1 && own[0] == named[0];
}

// Asks the manager for the frame it would give the window, which is never shown.
std::optional<CManagerFrame> frameOf(Display* display, Window window, std::uint32_t timeoutMs) {
    const Window root = DefaultRootWindow(display);

    char checkName[] = "_NET_SUPPORTING_WM_CHECK";
    char supportedName[] = "_NET_SUPPORTED";
    char requestName[] = "_NET_REQUEST_FRAME_EXTENTS";
    char extentsName[] = "_NET_FRAME_EXTENTS";
    char* names[] = {checkName, supportedName, requestName, extentsName};
    Atom atoms[4] = {};
    if (XInternAtoms(display, names, 4, False, atoms) == 0) {
        return std::nullopt;
    }
    const Atom check = atoms[0];
    const Atom supported = atoms[1];
    const Atom request = atoms[2];
    const Atom extents = atoms[3];

    if (!managerRuns(display, root, check)) {
        return CManagerFrame{};
    }
    bool answersRequest = false;
    for (const unsigned long atom : propertyItems(display, root, supported, XA_ATOM)) {
        answersRequest = answersRequest || atom == request;
    }
    if (!answersRequest) {
        return std::nullopt;
    }

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);

    // The manager answers by setting the window's frame extents: left, right,
    // top, bottom.
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const std::vector<unsigned long> sides = propertyItems(display, window, extents, XA_CARDINAL);
        if (sides.size() == 4) {
            return CManagerFrame{static_cast<std::int32_t>(sides[0]), static_cast<std::int32_t>(sides[2]),
                                 static_cast<std::int32_t>(sides[3])};
        }
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(timeoutMs)) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

std::optional<CManagerFrame> askManagerFrame(std::uint32_t timeoutMs, std::optional<BareDecoration> bare) {
    // Framed like the program's windows: a sizing border, with a caption or
    // not. Made and dropped again without ever being mapped, so nothing shows.
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | (bare ? SDL_WINDOW_BORDERLESS : 0);
    SdlWindowPtr probe(SDL_CreateWindow("", 0, 0, 64, 64, flags));
    if (!probe) {
        return std::nullopt;
    }
    if (bare) {
        setBareFrameHints(probe.get(), *bare);
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(probe.get(), &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    return frameOf(info.info.x11.display, info.info.x11.window, timeoutMs);
}

std::future<std::optional<CManagerFrame>> askManagerFrameAhead(std::uint32_t timeoutMs) {
    // Two connections on two threads: Xlib's own state must be locked.
    XInitThreads();
    return std::async(std::launch::async, [timeoutMs]() -> std::optional<CManagerFrame> {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            return std::nullopt;
        }
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 64, 64, 0, 0, 0);
        const std::optional<CManagerFrame> frame = frameOf(display, window, timeoutMs);
        XDestroyWindow(display, window);
        XCloseDisplay(display);
        return frame;
    });
}

#else

std::optional<CManagerFrame> askManagerFrame(std::uint32_t, std::optional<BareDecoration>) {
    return std::nullopt;
}
std::future<std::optional<CManagerFrame>> askManagerFrameAhead(std::uint32_t) {
    return {};
}

#endif

} // namespace platform::sdl
