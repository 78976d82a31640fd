/*
 * Does for an SDL window what needs X11 itself: reads its size and state, moves and activates it,
 * sets its icons, lists monitors and draws pixels. x11Info comes first in the functions that take
 * a window, and its failure becomes their empty or false result. The functions that take an event
 * read the X event which SDL wraps in a system event. Those that change something end with XFlush,
 * so the request leaves at once; a true result says that it was sent, not that the manager or
 * server obeyed.
 */
#include "platform/sdl/x11/X11Window.h"

#if defined(VK_HAVE_X11)
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#if defined(VK_HAVE_XRANDR)
#include <X11/extensions/Xrandr.h>
#endif
#endif

#include <cstddef>
#include <cstdlib>

namespace platform::sdl {

#if defined(VK_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The subsystem test guards the union inside info: its x11 member may be read after true and not
// otherwise.
bool x11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
           info.subsystem == SDL_SYSWM_X11;
}

} // namespace

// X gives no window the id 0, so it can stand for a failure.
unsigned long x11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    return x11Info(window, info) ? info.info.x11.window : 0;
}

std::optional<CConfigureNotice> configureOfSystemEvent(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != ConfigureNotify) {
        return std::nullopt;
    }
    // send_event is set for a notice sent by a client, usually the window manager, and clear for
    // one the server produced itself.
    return CConfigureNotice{x.xconfigure.window, Size{x.xconfigure.width, x.xconfigure.height},
                            x.xconfigure.send_event != 0};
}

std::optional<Size> x11WindowSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) {
        return std::nullopt;
    }
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    // This waits for the server's answer, so it gives the size the server holds now, which SDL may
    // not have heard of yet. The size excludes the X border.
    if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border,
                     &depth) == 0) {
        return std::nullopt;
    }
    return Size{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

bool x11MoveFrame(SDL_Window* window, int x, int y) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) {
        return false;
    }
    // A running manager normally intercepts this request and may choose another place.
    XMoveWindow(info.info.x11.display, info.info.x11.window, x, y);
    XFlush(info.info.x11.display);
    return true;
}

bool x11ActivateWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) {
        return false;
    }
    Display* display = info.info.x11.display;
    // Source 2: a pager's request, which no focus-stealing rule holds back.
    constexpr long SourcePager = 2;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = info.info.x11.window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = SourcePager;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
    return true;
}

// Nothing means that the state cannot be asked for here. A window without the property gives
// false, and so does one maximised in a single direction.
std::optional<bool> x11IsMaximised(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) {
        return std::nullopt;
    }
    Display* display = info.info.x11.display;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom vertical = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    const Atom horizontal = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool hasVertical = false;
    bool hasHorizontal = false;
    // The type and format must match before the data is read as atoms. A missing property also
    // returns Success, but with type None.
    if (XGetWindowProperty(display, info.info.x11.window, state, 0, 64, False, XA_ATOM, &type, &format,
                           &count, &remaining, &data) == Success &&
        type == XA_ATOM && format == 32 && data != nullptr) {
        // Xlib returns 32-bit items as longs, so stepping through them as 32-bit integers would go
        // wrong where long has 64 bits.
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            hasVertical = hasVertical || atoms[i] == vertical;
            hasHorizontal = hasHorizontal || atoms[i] == horizontal;
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return hasVertical && hasHorizontal;
}

void x11SetIcons(SDL_Window* window, const std::vector<const CSurface*>& images) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) {
        return;
    }
    // Width, height and the rows of pixels of each picture, 32 bits each, which
    // Xlib takes as longs.
    std::vector<unsigned long> items;
    for (const CSurface* image : images) {
        items.push_back(static_cast<unsigned long>(image->width()));
        items.push_back(static_cast<unsigned long>(image->height()));
        for (int y = 0; y < image->height(); ++y) {
            // Rows are copied one by one because the stride, counted in pixels, may be larger than
            // the width. A 16 by 16 picture adds 2 + 256 = 258 items.
            const Pixel* row = image->pixels() + y * image->stride();
            items.insert(items.end(), row, row + image->width());
        }
    }
    Display* display = info.info.x11.display;
    // One call replaces the whole property, so all sizes must be in the list together; an empty
    // list leaves a property without items.
    XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
    XFlush(display);
}

std::optional<std::vector<Rect>> x11Monitors(SDL_Window* window) {
#if defined(VK_HAVE_XRANDR)
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) {
        return std::nullopt;
    }
    Display* display = info.info.x11.display;
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) {
        return std::nullopt;
    }
    int count = 0;
    // True asks for active monitors only. The array belongs to Xlib and is freed below, after its
    // places have been copied.
    XRRMonitorInfo* found = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (found == nullptr) {
        return std::nullopt;
    }
    std::vector<Rect> monitors;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = found[i];
        // Right and bottom lie just past the last pixel: a 1280 by 1024 monitor at 1920, 0 becomes
        // {1920, 0, 3200, 1024}.
        const Rect place{m.x, m.y, m.x + m.width, m.y + m.height};
        if (m.primary) {
            // The primary monitor goes to the front, and the others keep the server's order behind
            // it.
            monitors.insert(monitors.begin(), place);
        } else {
            monitors.push_back(place);
        }
    }
    XRRFreeMonitors(found);
    // A caller that gets a list can rely on a first entry.
    if (monitors.empty()) {
        return std::nullopt;
    }
    return monitors;
#else
    (void)window;
    return std::nullopt;
#endif
}

bool isMonitorChangeEvent(const SDL_Event& event) {
#if defined(VK_HAVE_XRANDR)
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const XEvent& x = event.syswm.msg->msg.x11.event;
    int eventBase = 0;
    int errorBase = 0;
    // The server assigns extension event numbers at run time, so the types are compared relative
    // to eventBase. The query must succeed first, as it is what fills eventBase.
    return XRRQueryExtension(x.xany.display, &eventBase, &errorBase) &&
           (x.type == eventBase + RRNotify || x.type == eventBase + RRScreenChangeNotify);
#else
    (void)event;
    return false;
#endif
}

namespace {

// A channel of 8 bits scaled into its mask.
unsigned long inMask(std::uint32_t value, unsigned long mask) {
    // An empty mask has no lowest set bit, and the search below would not end.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    const unsigned long top = mask >> shift;
    // Adding 127 rounds to the nearest step. For mask 0xF800 the shift is 11 and top is 31: 128
    // gives (3968 + 127) / 255 = 16, stored as 0x8000, and 255 gives 31, the full mask. An 8-bit
    // mask keeps the value unchanged.
    return ((value * top + 127) / 255) << shift;
}

} // namespace

// Pixels hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte is ignored.
// The stride counts pixels, not bytes, and x and y are the target corner inside the window.
bool x11PutPixels(SDL_Window* window, const std::uint32_t* pixels, int stride, int x, int y, int width,
                  int height) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info) || width <= 0 || height <= 0) {
        return false;
    }
    Display* display = info.info.x11.display;
    XWindowAttributes attributes{};
    // The conversion needs a TrueColor visual, whose masks say where each channel lies; in a
    // palette visual a pixel is an index instead.
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0 ||
        attributes.visual == nullptr || attributes.visual->c_class != TrueColor) {
        return false;
    }
    const Visual* visual = attributes.visual;
    // The image starts without data because Xlib works out bytes_per_line, from which the buffer
    // size follows.
    XImage* image =
        XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0, nullptr,
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (image == nullptr) {
        return false;
    }
    // The buffer must come from malloc, since XDestroyImage releases it with free.
    image->data = static_cast<char*>(
        std::malloc(static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height)));
    if (image->data == nullptr) {
        XDestroyImage(image);
        return false;
    }
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* from = pixels + static_cast<std::ptrdiff_t>(row) * stride;
        for (int column = 0; column < width; ++column) {
            const std::uint32_t p = from[column];
            // XPutPixel takes care of the image's byte order and bits per pixel, so the same loop
            // serves 16-bit and 32-bit displays.
            XPutPixel(image, column, row,
                      inMask((p >> 16) & 0xFFu, visual->red_mask) |
                          inMask((p >> 8) & 0xFFu, visual->green_mask) |
                          inMask(p & 0xFFu, visual->blue_mask));
        }
    }
    const GC gc = XCreateGC(display, info.info.x11.window, 0, nullptr);
    // Xlib copies the pixels while making the request, so the image and the context can be
    // released straight after.
    XPutImage(display, info.info.x11.window, gc, image, 0, 0, x, y, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    XFreeGC(display, gc);
    XDestroyImage(image); // frees the data as well
    XFlush(display);
    return true;
}

#else

// Without X11 these give the same answers as for a window of another video driver, so callers need
// no separate case.
bool x11PutPixels(SDL_Window*, const std::uint32_t*, int, int, int, int, int) {
    return false;
}
std::optional<bool> x11IsMaximised(SDL_Window*) {
    return std::nullopt;
}
void x11SetIcons(SDL_Window*, const std::vector<const CSurface*>&) {}
std::optional<std::vector<Rect>> x11Monitors(SDL_Window*) {
    return std::nullopt;
}
bool isMonitorChangeEvent(const SDL_Event&) {
    return false;
}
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
