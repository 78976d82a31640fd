#include "SentEvents.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<int> sentToWindows{0};

} // namespace

int eventsSentToWindows() {
    return sentToWindows.load();
}
void resetEventsSentToWindows() {
    sentToWindows = 0;
}

// Counts, then hands the request to Xlib. SDL calls XSendEvent through the dynamic linker, so
// this definition in the program takes its calls.
extern "C" Status XSendEvent(Display* display, Window window, Bool propagate, long mask, XEvent* event) {
    using Real = Status (*)(Display*, Window, Bool, long, XEvent*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "XSendEvent"));
    bool toRoot = false;
    for (int screen = 0; screen < ScreenCount(display); ++screen) {
        if (window == RootWindow(display, screen)) {
            toRoot = true;
        }
    }
    if (!toRoot) {
        ++sentToWindows;
    }
    return real(display, window, propagate, mask, event);
}
