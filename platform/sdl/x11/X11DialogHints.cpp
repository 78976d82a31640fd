/*
 * Writes the window properties that make a manager treat an SDL window as a dialog. x11Window
 * turns an SDL window into its display and X window, and markAsDialog uses it twice, first for the
 * dialog and then for the owner. When the dialog has no X window the work is left to SDL, and a
 * build without X11 takes that way throughout.
 */
#include "platform/sdl/x11/X11DialogHints.h"

#if defined(VK_HAVE_X11)
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform::sdl {

#if defined(VK_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The Motif window-manager hints: which functions and decorations the manager gives the window.
struct CMotifHints {
    // Xlib takes format 32 properties as arrays of long, even where long has 64 bits, so the
    // fields are longs and their order is the property's layout.
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};
constexpr unsigned long MotifFunctionsGiven = 1UL << 0;
constexpr unsigned long MotifDecorationsGiven = 1UL << 1;
constexpr unsigned long MotifFunctionMove = 1UL << 2;
constexpr unsigned long MotifFunctionClose = 1UL << 5;
constexpr unsigned long MotifDecorationBorder = 1UL << 1;
constexpr unsigned long MotifDecorationTitle = 1UL << 3;
constexpr unsigned long MotifDecorationMenu = 1UL << 4;

bool x11Window(SDL_Window* window, Display*& display, Window& xWindow) {
    // SDL checks the version before it fills the structure, so it must be set first. On false the
    // two outputs are untouched.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    display = info.info.x11.display;
    xWindow = info.info.x11.window;
    return true;
}

} // namespace

void markAsDialog(SDL_Window* dialog, SDL_Window* owner) {
    Display* display = nullptr;
    Window window = 0;
    if (!x11Window(dialog, display, window)) {
        if (owner != nullptr) {
            SDL_SetWindowModalFor(dialog, owner);
        }
        return;
    }
    Display* ownerDisplay = nullptr;
    Window ownerWindow = 0;
    // A null owner fails here too, and the remaining hints are still written.
    if (x11Window(owner, ownerDisplay, ownerWindow)) {
        XSetTransientForHint(display, window, ownerWindow);
    }

    const Atom windowType = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialogType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, window, windowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialogType), 1);

    const Atom motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // Bit 0, which stands for all, is left out of both masks, so the bits name what is granted:
    // functions 4 | 32 = 36, decorations 2 | 8 | 16 = 26.
    const CMotifHints hints{MotifFunctionsGiven | MotifDecorationsGiven,
                            MotifFunctionMove | MotifFunctionClose,
                            MotifDecorationBorder | MotifDecorationTitle | MotifDecorationMenu, 0, 0};
    XChangeProperty(display, window, motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hints), sizeof hints / sizeof(long));
    XFlush(display);
}

#else

void markAsDialog(SDL_Window* dialog, SDL_Window* owner) {
    if (dialog != nullptr && owner != nullptr) {
        SDL_SetWindowModalFor(dialog, owner);
    }
}

#endif

} // namespace platform::sdl
