/*
 * Changes a window's frame through its _MOTIF_WM_HINTS property, and handles the end of a drag
 * that the manager runs. xWindowOf gives the functions the display and X window behind an SDL
 * window; when it fails they do nothing or return false. The two hint setters replace the whole
 * property, so the later call decides. Changes and messages are flushed at once instead of waiting
 * in Xlib's buffer for the next event pump.
 */
#include "platform/sdl/x11/X11MotifHints.h"

#if defined(VK_HAVE_X11)
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform::sdl {

#if defined(VK_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The Motif hints: flags, functions, decorations, input mode, status.
constexpr long MotifFunctionsGiven = 1L << 0;
constexpr long MotifDecorationsGiven = 1L << 1;
constexpr long MotifFunctionResize = 1L << 1;
constexpr long MotifFunctionMove = 1L << 2;
constexpr long MotifFunctionMinimise = 1L << 3;
constexpr long MotifFunctionMaximise = 1L << 4;
constexpr long MotifFunctionClose = 1L << 5;
constexpr long MotifDecorationAll = 1L << 0;
constexpr long MotifDecorationBorder = 1L << 1;
constexpr long MotifDecorationResizeHandles = 1L << 2;

// _NET_WM_MOVERESIZE's action that cancels the operation.
constexpr long MoveResizeCancel = 11;

// Both handles belong to SDL and hold while its window exists, so nothing here closes or destroys
// them.
struct CXWindow {
    Display* display = nullptr;
    Window window = 0;
};

bool xWindowOf(SDL_Window* window, CXWindow& out) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    out = CXWindow{info.info.x11.display, info.info.x11.window};
    return true;
}

} // namespace

void setBareFrameHints(SDL_Window* window, BareDecoration decoration) {
    CXWindow x;
    if (!xWindowOf(window, x)) {
        return;
    }
    const Atom hintsAtom = XInternAtom(x.display, "_MOTIF_WM_HINTS", False);
    // For Nothing this stays {2, 0, 0, 0, 0}: decorations are stated and none is asked for, while
    // functions are left to the manager. With a border the flags become 3 and the functions 2 | 4
    // | 8 | 16 | 32 = 62; the decorations are 2, or 6 with handles.
    long hints[5] = {MotifDecorationsGiven, 0, 0, 0, 0};
    if (decoration != BareDecoration::Nothing) {
        hints[0] |= MotifFunctionsGiven;
        hints[1] = MotifFunctionResize | MotifFunctionMove | MotifFunctionMinimise | MotifFunctionMaximise |
                   MotifFunctionClose;
        hints[2] = MotifDecorationBorder |
                   (decoration == BareDecoration::BorderAndHandles ? MotifDecorationResizeHandles : 0);
    }
    XChangeProperty(x.display, x.window, hintsAtom, hintsAtom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
    XFlush(x.display);
}

bool setCaptionFrameHints(SDL_Window* window) {
    CXWindow x;
    if (!xWindowOf(window, x)) {
        return false;
    }
    const Atom hintsAtom = XInternAtom(x.display, "_MOTIF_WM_HINTS", False);
    // Functions are not flagged as given, so a restriction from an earlier property does not
    // survive the replacement.
    long hints[5] = {MotifDecorationsGiven, 0, MotifDecorationAll, 0, 0};
    XChangeProperty(x.display, x.window, hintsAtom, hintsAtom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
    XFlush(x.display);
    return true;
}

// The event type is tested first because SDL_Event is a union: syswm means something for
// SDL_SYSWMEVENT alone. The X window is looked up last, once the event is known to be a release of
// the left button.
bool isLeftButtonRelease(const SDL_Event& event, SDL_Window* window) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const XEvent& e = event.syswm.msg->msg.x11.event;
    CXWindow x;
    return e.type == ButtonRelease && e.xbutton.button == Button1 && xWindowOf(window, x) &&
           e.xbutton.window == x.window;
}

// Data items 0 and 1, the pointer position, stay zero, as a cancel does not start from a point.
void cancelManagerMoveResize(SDL_Window* window) {
    CXWindow x;
    if (!xWindowOf(window, x)) {
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x.window;
    event.xclient.message_type = XInternAtom(x.display, "_NET_WM_MOVERESIZE", False);
    event.xclient.format = 32;
    event.xclient.data.l[2] = MoveResizeCancel;
    event.xclient.data.l[3] = Button1;
    event.xclient.data.l[4] = 1; // from an application
    // The message names the window but goes to the root with the substructure masks, which is
    // where a manager listens for such requests.
    XSendEvent(x.display, DefaultRootWindow(x.display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x.display);
}

#else

// Without X11 the setters and the cancel are empty, and the false results match those for a window
// of another driver.
void setBareFrameHints(SDL_Window*, BareDecoration) {}
bool setCaptionFrameHints(SDL_Window*) {
    return false;
}
bool isLeftButtonRelease(const SDL_Event&, SDL_Window*) {
    return false;
}
void cancelManagerMoveResize(SDL_Window*) {}

#endif

} // namespace platform::sdl
