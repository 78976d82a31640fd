#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/window/WindowProperties.h"
#include "platform/window/WindowTypes.h"

#include <SDL2/SDL.h>

// One window of the SDL window system: the SDL window and what the window
// system keeps about it beyond what SDL knows.
namespace platform::sdl {

struct CSdlWindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using SdlWindowPtr = std::unique_ptr<SDL_Window, CSdlWindowDeleter>;

struct CSdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, CSdlSurfaceDeleter>;

// A move asked of the window manager counts as done after this long even when
// the manager never reports the exact place (it may keep the window on screen).
inline constexpr std::uint32_t MoveConfirmTimeoutMs = 500;

class CSdlWindow {
public:
    SdlWindowPtr sdl;
    std::uint32_t sdlId = 0;
    WindowProc procedure = nullptr;
    CWindowProperties properties;

    std::uint32_t style = 0; // without WS_VISIBLE, which `visible` holds
    std::uint32_t exStyle = 0;
    // The style the frame was last built for (setWindowStyle reaches the frame
    // at the next setWindowPos with SWP_FRAMECHANGED).
    std::uint32_t frameStyle = 0;
    bool visible = false; // shown by the program
    bool mapped = false;  // the SDL window is on the screen
    bool everMapped = false;
    bool regionEmpty = false; // nothing of the window may be seen
    bool minimised = false;
    bool maximised = false;
    bool needsPaint = false;
    // The window shows what its surface holds (no exposure or map since the
    // last present).
    bool screenCurrent = false;
    // The first size and place report, which an overlapped window gets when it
    // is first shown.
    bool sizeReportDue = false;
    bool destroying = false;
    // A maximise or minimise the program asked for (or the listener allowed),
    // so that the state change it brings is not asked about again.
    bool maximiseAllowed = false;
    bool minimiseAllowed = false;

    // Where the program wants the client area, in screen coordinates, and the
    // client size the program and its listener last agreed on.
    Point origin;
    Size client{1, 1};
    // A move asked of the window manager that it has not confirmed yet; its
    // interim reports are not taken for the window's place meanwhile.
    std::optional<Point> pendingMove;
    std::uint32_t pendingMoveSince = 0;
    // Since when a new frame has been waited for that the manager had not
    // reported in time; the window is placed again once it has.
    std::optional<std::uint32_t> frameAwaitedSince;

    // The X window, where the window system runs on X11 (0 otherwise).
    unsigned long xWindow = 0;
    // A client size asked of the window manager that it has not been seen to
    // give yet. A notice from the manager of another size has the window's real
    // size looked at once the notices have stopped for a while.
    std::optional<Size> sizeAsked;
    std::optional<std::uint32_t> sizeLookDue;
    // A size the manager kept instead of the one asked, which is not asked for
    // again while the window has the size kept.
    struct CKeptSize {
        Size asked;
        Size kept;
    };
    std::optional<CKeptSize> keptSize;
    // The size asked was asked while the user dragged an edge.
    bool sizeAskedDuringResize = false;

    // Until when a focus lost is taken for the manager's doing after a frame
    // change, and asked back.
    std::optional<std::uint32_t> refocusUntil;

    // When a maximise was last refused, while it is not known whether the
    // manager gave it up.
    std::optional<std::uint32_t> maximiseRefusedAt;

    // When a maximise or minimise was last refused.
    std::optional<std::uint32_t> refusedStateSince;

    // A press in the sizing band has asked the manager to begin a resize;
    // a release seen by the window before the manager took the pointer ends it.
    bool bandResizeAsked = false;

    std::uint8_t alpha = 255;
    IconHandle icon = nullptr;
    // Set while the window is a message box: its state.
    void* messageBoxState = nullptr;
};

} // namespace platform::sdl
