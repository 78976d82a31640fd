// Start-up as the player meets it: from the exec of a program until another X client sees its
// window mapped and showing its finished first picture.
//
//   perf_first_picture [--quiet-ms N] [--timeout-ms M] -- PROGRAM [ARGS...]
//
// This client watches the root window for new top-level windows, and each window it learns of
// for being mapped, before it starts the program (with VK_REPORT_FIRST_FRAME=1). Once one of the
// program's windows is viewable, its pixels are read (XGetImage) every 2 ms and each change is
// noted with its moment. When the picture has stayed the same for N ms (default 1000), that
// picture is the finished one, and the start-up is the moment it first appeared, less the moment
// just before fork. A window manager may frame the window; the program's own window is watched.
//
// Prints one line: "mapped_ms=<f> picture_ms=<f> inside_ms=<f> changes=<n> size=<w>x<h>
// hash=<16 hex digits>", where inside_ms is the program's own report of its first present
// returning, and hash is a hash of the finished picture's pixels.
#include "bench/MonotonicClock.h"
#include "bench/ProbedProgram.h"
#include "tests/support/ChildProcess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

// A window that goes away between two requests makes them fail; that is expected here.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

struct CPicture {
    int width = 0;
    int height = 0;
    std::uint64_t hash = 0; // of the size and the 0x00RRGGBB pixels, row by row
};

// The window's pixels, or nothing when it is not viewable (any more).
bool readPicture(Display* display, Window window, CPicture& picture) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) {
        return false;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    picture.width = image->width;
    picture.height = image->height;
    std::uint64_t hash = 1469598103934665603ULL; // FNV-1a
    auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ULL;
    };
    mix(static_cast<std::uint64_t>(image->width));
    mix(static_cast<std::uint64_t>(image->height));
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    for (int y = 0; y < image->height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
        for (int x = 0; x < image->width; ++x) {
            const std::uint32_t pixel =
                (direct ? row[x] : static_cast<std::uint32_t>(XGetPixel(image, x, y))) & 0xFFFFFFU;
            mix(pixel);
        }
    }
    picture.hash = hash;
    XDestroyImage(image);
    return true;
}

// The process that owns a window, from the _NET_WM_PID property its toolkit sets; 0 if unset.
pid_t windowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1) {
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

} // namespace

int main(int argc, char** argv) {
    long quietMs = 1000;
    long timeoutMs = 20000;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (first + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", arg.c_str());
            return 2;
        }
        if (arg == "--quiet-ms") {
            quietMs = std::atol(argv[++first]);
        } else if (arg == "--timeout-ms") {
            timeoutMs = std::atol(argv[++first]);
        } else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--quiet-ms N] [--timeout-ms M] -- PROGRAM [ARGS]\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreXError);
    const Window root = DefaultRootWindow(display);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    // The program's standard input and output are this one's; its standard error comes here. It
    // does not get this client's connection to the display.
    CChildPipe errors;
    if (!errors.ok()) {
        return 1;
    }
    const CChildCommand launch = probedProgram(argv + first, argv + argc, errors.writeEnd());
    CChildProcess program;
    const long long started = monotonicNs();
    if (!program.start(launch)) {
        return 1;
    }
    errors.closeWriteEnd();
    const pid_t pid = program.pid();

    // Top-level windows made since the program started: their own windows, not a manager's
    // frames around them, are what is read.
    std::vector<Window> candidates;
    Window watched = None;
    long long mapped = -1;
    long long insideNs = -1;
    std::string pending;
    CPicture current;
    long long shownSince = -1; // when the current picture first appeared
    int changes = 0;
    bool settled = false;
    const long long deadline = started + timeoutMs * 1000000LL;

    auto readReport = [&] {
        errors.read(pending, 0);
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (insideNs < 0 && line.rfind("VK_FIRST_FRAME ", 0) == 0) {
                insideNs = std::atoll(line.c_str() + 15) - started;
            }
        }
        if (pending.size() > 65536) {
            pending.clear();
        }
    };

    for (;;) {
        const long long now = monotonicNs();
        if (shownSince >= 0 && now - shownSince >= quietMs * 1000000LL) {
            settled = true;
            break;
        }
        if (now >= deadline) {
            break;
        }
        readReport();
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                candidates.push_back(event.xcreatewindow.window);
                XSelectInput(display, event.xcreatewindow.window, StructureNotifyMask);
            }
        }
        // A window of the program that is viewable is the one watched; it is looked for until
        // one is, since a window may have been mapped before this client had selected its events.
        if (watched == None) {
            for (const Window window : candidates) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, window, &attributes) != 0 &&
                    attributes.map_state == IsViewable && windowPid(display, window, pidAtom) == pid) {
                    watched = window;
                    mapped = monotonicNs() - started;
                    break;
                }
            }
        }
        CPicture picture;
        if (watched != None && readPicture(display, watched, picture)) {
            const long long at = monotonicNs();
            if (changes == 0 || picture.hash != current.hash) {
                ++changes;
                current = std::move(picture);
                shownSince = at;
            }
        }
        if (!program.running()) {
            std::fprintf(stderr, "%s ended before its picture was finished\n", argv[first]);
            return 1;
        }
        // Between reads: the X events and the program's report wake this client at once.
        pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0}, {errors.readEnd(), POLLIN, 0}};
        poll(waits, 2, watched == None ? 5 : 2);
    }
    readReport();
    program.finish();
    if (watched == None || changes == 0) {
        std::fprintf(stderr, "%s: no window of the program was seen\n", argv[first]);
        return 1;
    }
    if (!settled) {
        std::fprintf(stderr, "%s: its picture never settled\n", argv[first]);
        return 1;
    }
    std::printf("mapped_ms=%.2f picture_ms=%.2f inside_ms=%.2f changes=%d size=%dx%d hash=%016" PRIx64 "\n",
                static_cast<double>(mapped) / 1e6, static_cast<double>(shownSince - started) / 1e6,
                static_cast<double>(insideNs) / 1e6, changes, current.width, current.height, current.hash);
    XCloseDisplay(display);
    return 0;
}
