/*
 * Looks at windows from outside the program under test, as a user or window manager would see
 * them. Titles, geometry and properties come from parsing the text of command-line X tools;
 * pictures, the outer frame and the maximise request go through Xlib on a connection opened for
 * that one call. Both ways find the server through DISPLAY, so it must already name the test's
 * server. Failures mostly come back as an empty optional, zero or an empty list, leaving the
 * caller to decide whether to retry.
 */
#include "tests/support/XTools.h"

#include "tests/support/ChildProcess.h"

#include <chrono>
#include <sstream>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Blocks until the command ends, since -1 sets no time limit. Error output is dropped, so a
// missing tool looks like an empty answer.
std::string runCommand(const std::string& command) {
    CChildCommand shell;
    shell.arguments = {"/bin/sh", "-c", command + " 2>/dev/null"};
    shell.input = CChildStream::inherited();
    return runToEnd(shell, -1).output;
}

unsigned long findWindowByTitle(const std::string& title) {
    // The anchors demand the whole title, which xdotool reads as a regular expression. With
    // several matches the first id printed is taken; with none the result is 0.
    const std::string out = runCommand("xdotool search --name '^" + title + "$'");
    std::istringstream in(out);
    unsigned long id = 0;
    in >> id;
    return id;
}

namespace {

int fieldAfter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) {
        return -1;
    }
    // stoi skips the blanks after the label and stops at the first character that is not a digit,
    // so "Width: 250" followed by more lines gives 250.
    return std::stoi(text.substr(at + label.size()));
}

} // namespace

std::optional<CXGeometry> windowGeometry(unsigned long window) {
    const std::string out = runCommand("xwininfo -id " + std::to_string(window));
    if (out.find("Absolute upper-left X:") == std::string::npos) {
        return std::nullopt;
    }
    CXGeometry g;
    g.x = fieldAfter(out, "Absolute upper-left X:");
    g.y = fieldAfter(out, "Absolute upper-left Y:");
    g.width = fieldAfter(out, "Width:");
    g.height = fieldAfter(out, "Height:");
    return g;
}

CXGeometry settledWindowGeometry(unsigned long window) {
    CXGeometry last = windowGeometry(window).value_or(CXGeometry{});
    // Settled means three comparisons in a row without a change; any change starts the count
    // again. After 60 rounds, at least three seconds, the latest reading is returned even if the
    // window still moves. A window that cannot be read counts as a default geometry.
    for (int i = 0, same = 0; i < 60 && same < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const CXGeometry now = windowGeometry(window).value_or(CXGeometry{});
        same = now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height
                   ? same + 1
                   : 0;
        last = now;
    }
    return last;
}

std::optional<std::uint64_t> cardinalProperty(unsigned long window, const std::string& name) {
    const std::string out = runCommand("xprop -id " + std::to_string(window) + " " + name);
    // xprop prints " = " only when the property has a value. From "NAME(CARDINAL) = 2, 7" stoull
    // would take just the 2.
    const std::size_t equals = out.find(" = ");
    if (equals == std::string::npos) {
        return std::nullopt;
    }
    return std::stoull(out.substr(equals + 3));
}

std::optional<std::vector<long>> frameExtents(unsigned long window) {
    const std::string out = runCommand("xprop -id " + std::to_string(window) + " _NET_FRAME_EXTENTS");
    const std::size_t equals = out.find(" = ");
    if (equals == std::string::npos) {
        return std::nullopt;
    }
    std::vector<long> values;
    std::istringstream in(out.substr(equals + 3));
    std::string item;
    // "4, 4, 23, 4" becomes four numbers in the order left, right, top, bottom; stol skips the
    // blank after each comma.
    while (std::getline(in, item, ',')) {
        values.push_back(std::stol(item));
    }
    return values;
}

namespace {

// An X request that fails here (a window gone or off the screen) is an empty
// answer, not the end of the test program.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// A pixel's channel under its mask, scaled to 8 bits.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
    // An empty mask has no lowest set bit for the loop below to find, and would make the divisor
    // zero.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    const unsigned long bits = mask >> shift;
    // For mask 0xf800 and pixel 0x8000 the shift is 11 and bits is 31, so the channel is 16 * 255
    // / 31 = 131; a full channel gives 255.
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / bits);
}

// A rectangle of the window (0: the root window); a negative width asks for
// the whole window.
std::optional<CPicture> readPicture(Window window, int x, int y, int width, int height) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::nullopt;
    }
    if (window == 0) {
        window = DefaultRootWindow(display);
    }
    const auto previous = XSetErrorHandler(ignoreXError);
    std::optional<CPicture> picture;
    XWindowAttributes attributes{};
    // An unmapped window has no contents to fetch, so XGetImage is tried only on a viewable one.
    if (XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable) {
        if (width < 0) {
            width = attributes.width;
            height = attributes.height;
        }
        if (XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), AllPlanes, ZPixmap)) {
            CPicture p;
            p.width = width;
            p.height = height;
            p.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            for (int row = 0; row < height; ++row) {
                for (int column = 0; column < width; ++column) {
                    const unsigned long pixel = XGetPixel(image, column, row);
                    // Packed as 0xRRGGBB, row by row from the top, whatever the layout of the
                    // screen's own pixels.
                    p.pixels.push_back((channel(pixel, image->red_mask) << 16) |
                                       (channel(pixel, image->green_mask) << 8) |
                                       channel(pixel, image->blue_mask));
                }
            }
            XDestroyImage(image);
            picture = std::move(p);
        }
    }
    // The error handler is shared by the whole process. Syncing first brings in errors still on
    // their way while the ignoring handler is in place.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return picture;
}

} // namespace

std::optional<CPicture> windowPicture(unsigned long window) {
    return readPicture(window, 0, 0, -1, -1);
}

void askMaximise(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    constexpr long Add = 1;
    constexpr long SourcePager = 2;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = Add;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = SourcePager;
    // The request goes to the root window with these masks because that is where a window manager
    // listens for it; it is the manager that changes the state, so the window may be maximised
    // only some time after this returns.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(display, False);
    XCloseDisplay(display);
}

std::optional<CXGeometry> outerGeometry(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::nullopt;
    }
    const auto previous = XSetErrorHandler(ignoreXError);
    std::optional<CXGeometry> outer;
    Window current = window;
    // Climbs from the window to its ancestor directly below the root, which is the manager's frame
    // when there is one and otherwise the window itself. That ancestor's position is relative to
    // the root, hence in screen coordinates. No such ancestor within 16 steps leaves the result
    // empty.
    for (int depth = 0; depth < 16; ++depth) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, current, &root, &parent, &children, &count) == 0) {
            break;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, current, &attributes) != 0) {
                outer = CXGeometry{attributes.x, attributes.y, attributes.width, attributes.height};
            }
            break;
        }
        current = parent;
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return outer;
}

std::vector<std::uint32_t> screenPixels(int x, int y, int width, int height) {
    // Window 0 selects the root, so x and y are screen coordinates; a rectangle reaching off the
    // screen makes the request fail and yields no pixels.
    std::optional<CPicture> picture = readPicture(0, x, y, width, height);
    return picture ? std::move(picture->pixels) : std::vector<std::uint32_t>{};
}
