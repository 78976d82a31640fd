// Frames, placement, visibility and translucency of the SDL window system's
// windows: the window manager's frame as insets around the client area, styles
// carried onto SDL's frame, and moves and sizes asked of the manager.

#include "platform/sdl/SdlFrame.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SdlWindowSystemState.h"
#include "platform/sdl/x11/X11FrameProbe.h"
#include "platform/sdl/x11/X11MotifHints.h"
#include "platform/sdl/x11/X11Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string_view>

namespace platform::sdl {

namespace {

// How long showing or re-framing a window waits for the window manager to
// report the frame it gives the window. The first captioned window waits the
// whole time only when the manager could not be asked beforehand and none runs;
// later ones know the answer.
constexpr std::uint32_t FrameReportWaitMs = 150;
// How long after a frame change a focus lost is asked back.
constexpr std::uint32_t RefocusAfterFrameMs = 1000;
// How long a frame change the manager is late with is watched for.
constexpr std::uint32_t LateFrameWaitMs = 5000;
// How long the window manager's size notices must have stopped before a
// window's real size is taken for the one the manager keeps.
constexpr std::uint32_t KeptSizeQuietMs = 250;
// How long a manager may take to give up a maximise the window refused.
constexpr std::uint32_t KeptStateQuietMs = 500;
// Width of the band along the inside of the edges of a sizing window whose
// border the manager does not draw, from which it is resized.
constexpr int SizingBandPixels = 4;

// The frame the window manager reports for a window now: left side and top.
struct CBorders {
    int side = 0;
    int top = 0;
    int bottom = 0;
};

// The frame as SDL knows it from the events read so far.
CBorders knownBorders(SDL_Window* window) {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
    return CBorders{left, top, bottom};
}

CBorders reportedBorders(SDL_Window* window) {
    SDL_PumpEvents();
    return knownBorders(window);
}

} // namespace

SDL_HitTestResult hitTestSizingBand(SDL_Window* window, const SDL_Point* point, void*) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const bool left = point->x < SizingBandPixels;
    const bool right = point->x >= width - SizingBandPixels;
    const bool top = point->y < SizingBandPixels;
    const bool bottom = point->y >= height - SizingBandPixels;
    if (top && left) {
        return SDL_HITTEST_RESIZE_TOPLEFT;
    }
    if (top && right) {
        return SDL_HITTEST_RESIZE_TOPRIGHT;
    }
    if (bottom && left) {
        return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    }
    if (bottom && right) {
        return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    }
    if (top) {
        return SDL_HITTEST_RESIZE_TOP;
    }
    if (bottom) {
        return SDL_HITTEST_RESIZE_BOTTOM;
    }
    if (left) {
        return SDL_HITTEST_RESIZE_LEFT;
    }
    if (right) {
        return SDL_HITTEST_RESIZE_RIGHT;
    }
    return SDL_HITTEST_NORMAL;
}

// The frames are asked before the first window is placed, so that the first
// window, placed by its frame's corner like every other, lands where the
// program put it.
void CSdlWindowSystem::CState::askManagerInsets() {
    if (managerInsets || managerAsked || !startVideo()) {
        return;
    }
    managerAsked = true;
    const std::optional<CManagerFrame> frame = captionFrameAhead.valid()
                                                   ? captionFrameAhead.get()
                                                   : askManagerFrame(FrameRequestWaitMs, std::nullopt);
    if (frame) {
        managerInsets = CInsets{frame->side, frame->top, frame->bottom};
    }
}

void CSdlWindowSystem::CState::askManagerBorderInsets() {
    if (managerBorderInsets || managerBorderAsked || !startVideo()) {
        return;
    }
    managerBorderAsked = true;
    if (managerFramesNothing()) {
        managerBorderInsets = CInsets{};
        return;
    }
    std::optional<CManagerFrame> frame = askManagerFrame(FrameRequestWaitMs, borderDecoration);
    if (frame && frame->top > frame->side) {
        // Resize handles brought the title bar along: the border alone, then.
        borderDecoration = BareDecoration::Border;
        frame = askManagerFrame(FrameRequestWaitMs, borderDecoration);
    }
    if (frame && frame->top > frame->side) {
        // The whole frame or nothing from this manager: the window goes
        // undecorated and draws its own border.
        borderDecoration = BareDecoration::Nothing;
        frame = CManagerFrame{};
    }
    if (frame) {
        managerBorderInsets = CInsets{frame->side, frame->top, frame->bottom};
    }
}

bool CSdlWindowSystem::CState::hasSizingBand(CSdlWindow& window) {
    const CInsets insets = insetsOf(window);
    return frameKindOf(window.frameStyle) == FrameKind::Bordered && insets.side == 0 && insets.top == 0;
}

// Under a manager that frames windows but gives this one no border, a window
// with a sizing border shows a border of its own along the inside of its
// edges, over the sizing band, as the other windows of the desktop have one.
// Where no manager frames any window, none has a border and neither has it.
bool CSdlWindowSystem::CState::drawsOwnBorder(CSdlWindow& window) {
    return hasSizingBand(window) && !managerFramesNothing();
}

void drawOwnBorder(SDL_Surface* target) {
    const Uint32 colour = SDL_MapRGB(target->format, OwnBorderGrey, OwnBorderGrey, OwnBorderGrey);
    const int w = target->w;
    const int h = target->h;
    const SDL_Rect edges[4] = {{0, 0, w, OwnBorderPixels},
                               {0, h - OwnBorderPixels, w, OwnBorderPixels},
                               {0, 0, OwnBorderPixels, h},
                               {w - OwnBorderPixels, 0, OwnBorderPixels, h}};
    SDL_FillRects(target, edges, 4, colour);
}

// No manager, or one that frames no window.
bool CSdlWindowSystem::CState::managerFramesNothing() const {
    return managerInsets && managerInsets->side == 0 && managerInsets->top == 0;
}

CInsets CSdlWindowSystem::CState::insetsOfStyle(std::uint32_t style) {
    switch (frameKindOf(style)) {
    case FrameKind::Captioned:
        askManagerInsets();
        return managerInsets.value_or(CInsets{});
    case FrameKind::Bordered:
        // Asked when a border-only frame is first wanted, or after the first
        // picture: the start does not wait for it.
        askManagerInsets();
        askManagerBorderInsets();
        return managerBorderInsets.value_or(CInsets{});
    case FrameKind::Bare:
        break;
    }
    return CInsets{};
}

// Where the manager draws frames, a window with a sizing border and no
// caption asks it for a border with resize handles and no title bar; SDL
// knows only "bordered" (everything) and "borderless" (nothing).
void CSdlWindowSystem::CState::applyBareFrame(CSdlWindow& window) {
    const FrameKind kind = frameKindOf(window.frameStyle);
    if (kind != FrameKind::Captioned) {
        const bool border = kind == FrameKind::Bordered && !managerFramesNothing();
        setBareFrameHints(window.sdl.get(), border ? borderDecoration : BareDecoration::Nothing);
    }
    updateSizingBand(window);
}

void CSdlWindowSystem::CState::updateSizingBand(CSdlWindow& window) {
    SDL_SetWindowHitTest(window.sdl.get(), hasSizingBand(window) ? hitTestSizingBand : nullptr, nullptr);
    window.needsPaint = true;
}

CInsets CSdlWindowSystem::CState::insetsOf(const CSdlWindow& window) {
    return insetsOfStyle(window.frameStyle);
}

// The window manager reports a frame some time after it has framed the window;
// until then SDL's figures are those of the old frame. Waits for the report
// that fits the window's frame, and learns the manager's captioned frame from
// the first captioned window shown.
bool CSdlWindowSystem::CState::learnInsets(CSdlWindow& window, bool waitForManager) {
    const FrameKind kind = frameKindOf(window.frameStyle);
    if (!waitForManager || managerFramesNothing()) {
        return true;
    }
    if (kind == FrameKind::Bordered && managerBorderInsets) {
        return awaitFrame(window);
    }
    const std::uint32_t start = now();
    for (;;) {
        const CBorders reported = reportedBorders(window.sdl.get());
        const bool framed = reported.top != 0 || reported.side != 0;
        if (kind == FrameKind::Captioned && framed) {
            managerInsets = CInsets{reported.side, reported.top, reported.bottom};
            return true;
        }
        // An unknown border-only frame is the first one reported that is not
        // the caption's; a title bar that came with the handles means the
        // border alone is asked for.
        const bool captionFrame =
            managerInsets && reported.side == managerInsets->side && reported.top == managerInsets->top;
        if (kind == FrameKind::Bordered && framed && reported.top > reported.side &&
            borderDecoration == BareDecoration::BorderAndHandles) {
            borderDecoration = BareDecoration::Border;
            setBareFrameHints(window.sdl.get(), borderDecoration);
        } else if (kind == FrameKind::Bordered && captionFrame && now() - start >= FrameReportWaitMs / 2 &&
                   borderDecoration == BareDecoration::Border) {
            // The border alone brought the title bar along as well: no decoration then.
            borderDecoration = BareDecoration::Nothing;
            setBareFrameHints(window.sdl.get(), borderDecoration);
        } else if (kind == FrameKind::Bordered && framed && !captionFrame) {
            managerBorderInsets = CInsets{reported.side, reported.top, reported.bottom};
            updateSizingBand(window);
            return true;
        }
        if (kind == FrameKind::Bare && !framed) {
            return true;
        }
        if (now() - start >= FrameReportWaitMs) {
            break;
        }
        SDL_Delay(2);
    }
    if (kind == FrameKind::Captioned && !managerInsets) {
        managerInsets = CInsets{}; // no window manager frames our windows
        return true;
    }
    if (kind == FrameKind::Bordered) {
        managerBorderInsets = CInsets{}; // the manager draws no border: the band inside stays
        updateSizingBand(window);
        // A title bar still on its way off has the window placed again once it is.
        const CBorders known = knownBorders(window.sdl.get());
        return known.side == 0 && known.top == 0;
    }
    return false;
}

bool CSdlWindowSystem::CState::awaitFrame(CSdlWindow& window) {
    const CInsets expected = insetsOf(window);
    const std::uint32_t start = now();
    for (;;) {
        const CBorders reported = reportedBorders(window.sdl.get());
        if (reported.side == expected.side && reported.top == expected.top) {
            return true;
        }
        if (now() - start >= FrameReportWaitMs) {
            return false;
        }
        SDL_Delay(2);
    }
}

// A busy manager may reframe the window after it has been placed, and then
// keep the frame's corner rather than the client area's place: the window is
// placed again once the frame it has is the one expected.
bool CSdlWindowSystem::CState::settleFrame(CSdlWindow& window) {
    if (!window.frameAwaitedSince) {
        return false;
    }
    if (!window.mapped) {
        window.frameAwaitedSince.reset(); // placed when it shows again
        return false;
    }
    const CInsets expected = insetsOf(window);
    const CBorders known = knownBorders(window.sdl.get());
    if (known.side == expected.side && known.top == expected.top) {
        window.frameAwaitedSince.reset();
        placeWindow(window);
        return false;
    }
    if (now() - *window.frameAwaitedSince >= LateFrameWaitMs) {
        window.frameAwaitedSince.reset(); // the manager keeps a frame of its own
        return false;
    }
    return true;
}

bool CSdlWindowSystem::CState::settleFrames() {
    bool waiting = false;
    for (const auto& window : windows) {
        waiting = settleFrame(*window) || waiting;
    }
    return waiting;
}

void CSdlWindowSystem::CState::applyFrame(CSdlWindow& window) {
    const FrameKind oldKind = frameKindOf(window.frameStyle);
    window.frameStyle = window.style;
    SDL_Window* sdl = window.sdl.get();
    const bool focused = window.mapped && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_INPUT_FOCUS) != 0;
    if (!hasCaption(window.style) || !setCaptionFrameHints(sdl)) {
        SDL_SetWindowBordered(sdl, hasCaption(window.style) ? SDL_TRUE : SDL_FALSE);
    }
    SDL_SetWindowResizable(sdl, hasSizingBorder(window.style) ? SDL_TRUE : SDL_FALSE);
    applyBareFrame(window);
    // Some managers take the frame off and put the new one on by taking the
    // window out of its frame, which may hand the focus to another window: the
    // window that had it asks for it back when it loses it soon after.
    if (focused && oldKind != frameKindOf(window.style)) {
        window.refocusUntil = now() + RefocusAfterFrameMs;
    }
    if (window.mapped && oldKind != frameKindOf(window.style) && !learnInsets(window, true)) {
        window.frameAwaitedSince = now();
    }
}

// The window procedure's smallest tracking size (WM_GETMINMAXINFO), less the
// frame, becomes the smallest client the window manager lets the user make.
void CSdlWindowSystem::CState::applyMinimumSize(CSdlWindow& window) {
    const WindowHandle handle = handleOf(&window);
    MinMaxInfo limits;
    limits.minTrackSize = Point{1, 1};
    system.sendMessage(handle, WM_GETMINMAXINFO, 0, lParamFromPointer(&limits));
    if (find(handle) == nullptr || !window.sdl) {
        return;
    }
    const CInsets insets = insetsOf(window);
    SDL_SetWindowMinimumSize(window.sdl.get(), windowExtent(limits.minTrackSize.x - 2 * insets.side),
                             windowExtent(limits.minTrackSize.y - insets.top - insets.side));
}

void CSdlWindowSystem::CState::askSize(CSdlWindow& window) {
    SDL_SetWindowSize(window.sdl.get(), windowExtent(window.client.width),
                      windowExtent(window.client.height));
    window.sizeAsked = window.client;
    window.sizeLookDue.reset();
}

void CSdlWindowSystem::CState::forgetSizeAsked(CSdlWindow& window) {
    window.sizeAsked.reset();
    window.sizeLookDue.reset();
    window.keptSize.reset();
    window.sizeAskedDuringResize = false;
}

// A manager that does not give the size asked says so with a notice of the
// size it keeps; SDL drops such a notice when it repeats the last size SDL
// saw, and goes on believing the size asked. A notice of the size asked
// confirms it; a notice of another size may also be a stale one, sent before
// the manager came to the request, so the window's real size is looked at
// only once the notices have stopped for a while.
void CSdlWindowSystem::CState::onConfigureNotice(const CConfigureNotice& notice) {
    for (const auto& window : windows) {
        if (window->xWindow != notice.window || window->xWindow == 0 || !window->sizeAsked) {
            continue;
        }
        if (notice.size == *window->sizeAsked) {
            window->sizeAsked.reset();
            window->sizeLookDue.reset();
            window->sizeAskedDuringResize = false;
        } else if (notice.sent || window->sizeLookDue) {
            window->sizeLookDue = now() + KeptSizeQuietMs;
        }
    }
}

std::optional<std::int32_t> CSdlWindowSystem::CState::takeKeptSizes() {
    std::optional<std::int32_t> next;
    const auto due = [&](std::uint32_t at) {
        const auto left = static_cast<std::int32_t>(at - now());
        if (left > 0) {
            next = next ? std::min(*next, left) : left;
        }
        return left <= 0;
    };
    for (const auto& window : windows) {
        if (window->sizeLookDue && due(*window->sizeLookDue)) {
            takeKeptSize(*window);
        }
        if (window->maximiseRefusedAt && due(*window->maximiseRefusedAt + KeptStateQuietMs)) {
            takeHeldMaximise(*window);
        }
    }
    return next;
}

// A manager that keeps a window maximised although the window refused it
// (awesome) holds the window at that size: the window takes the state and the
// size as they are, and asks for no other size while the manager holds it.
void CSdlWindowSystem::CState::takeHeldMaximise(CSdlWindow& window) {
    window.maximiseRefusedAt.reset();
    SDL_Window* sdl = window.sdl.get();
    if (!window.mapped || window.minimised || window.maximised || window.destroying ||
        !x11IsMaximised(sdl).value_or(false)) {
        return;
    }
    const Size oldClient = window.client;
    const Point oldOrigin = window.origin;
    forgetSizeAsked(window);
    window.maximised = true;
    window.client = x11WindowSize(sdl).value_or(window.client);
    SDL_GetWindowPosition(sdl, &window.origin.x, &window.origin.y);
    window.pendingMove.reset();
    window.frameAwaitedSince.reset();
    window.refusedStateSince.reset();
    window.needsPaint = true;
    sendSizeAndMove(window, SIZE_MAXIMIZED, oldClient, oldOrigin, true);
}

// The real size of a window in its plain state that differs from the one
// asked is the size the manager keeps: the window takes it as its client size,
// SDL is brought to the same belief (which asks the manager for nothing new),
// and the window is told.
void CSdlWindowSystem::CState::takeKeptSize(CSdlWindow& window) {
    const std::optional<Size> asked = window.sizeAsked;
    window.sizeAsked.reset();
    window.sizeLookDue.reset();
    SDL_Window* sdl = window.sdl.get();
    const bool stateChanging = (SDL_GetWindowFlags(sdl) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0;
    if (!asked || !window.mapped || window.minimised || window.maximised || stateChanging ||
        window.destroying) {
        return;
    }
    const std::optional<Size> real = x11WindowSize(sdl);
    if (!real || *real == window.client || real->width <= 0 || real->height <= 0) {
        return;
    }
    // A manager that resizes the window itself holds its size until the user
    // lets go of the edge: the size the window asked meanwhile is asked once more.
    if (window.sizeAskedDuringResize) {
        window.sizeAskedDuringResize = false;
        askSize(window);
        return;
    }
    window.keptSize = CSdlWindow::CKeptSize{*asked, *real};
    window.client = *real;
    SDL_SetWindowSize(sdl, real->width, real->height);
    window.needsPaint = true;
    queueMessage(&window, WM_SIZE, SIZE_RESTORED, makeLParam(real->width, real->height));
}

// Puts the client area where the program wants it. SDL places windows by
// their client area once it knows the manager's frame. The manager's reports
// of places for a while after are taken for interim or stale ones (it may
// still report where an earlier frame put the window) unless they confirm
// the place asked for.
void CSdlWindowSystem::CState::placeWindow(CSdlWindow& window) {
    if (!window.sdl) {
        return;
    }
    const CInsets insets = insetsOf(window);
    if (!x11MoveFrame(window.sdl.get(), window.origin.x - insets.side, window.origin.y - insets.top)) {
        SDL_SetWindowPosition(window.sdl.get(), window.origin.x, window.origin.y);
    }
    window.pendingMove = window.origin;
    window.pendingMoveSince = now();
}

void CSdlWindowSystem::CState::sendSizeAndMove(CSdlWindow& window, WParam sizeKind, Size oldClient,
                                               Point oldOrigin, bool framesChanged) {
    const WindowHandle handle = handleOf(&window);
    const Size client = window.client;
    const Point origin = window.origin;
    if (client != oldClient || framesChanged) {
        system.sendMessage(handle, WM_SIZE, sizeKind, makeLParam(client.width, client.height));
    }
    if (origin != oldOrigin && find(handle) != nullptr) {
        system.sendMessage(handle, WM_MOVE, 0, makeLParam(origin.x, origin.y));
    }
}

bool CSdlWindowSystem::showWindow(WindowHandle handle, std::int32_t command) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return false;
    }
    const bool wasVisible = window->visible;
    SDL_Window* sdl = window->sdl.get();
    if (command == SW_HIDE) {
        if (window->mapped) {
            SDL_HideWindow(sdl);
            window->mapped = false;
        }
        window->visible = false;
    } else {
        window->visible = true;
        if (command == SW_MAXIMIZE) {
            window->maximiseAllowed = true;
        }
        if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) {
            window->minimiseAllowed = true;
        }
        if (!window->mapped && !window->regionEmpty) {
            state->applyMinimumSize(*window);
            window = state->find(handle);
            if (window == nullptr) {
                return wasVisible;
            }
            sdl = window->sdl.get();
            const CInsets before = state->insetsOf(*window);
            SDL_ShowWindow(sdl);
            window->mapped = true;
            window->screenCurrent = false;
            window->everMapped = true;
            const FrameKind kind = frameKindOf(window->frameStyle);
            state->learnInsets(*window, (kind == FrameKind::Captioned && !state->managerInsets) ||
                                            (kind == FrameKind::Bordered && !state->managerBorderInsets));
            // A window placed before its frame was known keeps its outer corner.
            const CInsets after = state->insetsOf(*window);
            window->origin.x += after.side - before.side;
            window->origin.y += after.top - before.top;
            state->placeWindow(*window);
            window->needsPaint = true;
        }
        if (command == SW_MAXIMIZE) {
            SDL_MaximizeWindow(sdl);
        }
        if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) {
            SDL_MinimizeWindow(sdl);
        }
        if (command == SW_RESTORE || command == SW_SHOWNORMAL) {
            if (window->maximised || window->minimised) {
                SDL_RestoreWindow(sdl);
            }
        }
    }
    if (wasVisible != window->visible) {
        sendMessage(handle, WM_SHOWWINDOW, window->visible ? 1 : 0, 0);
    }
    window = state->find(handle);
    if (window != nullptr && window->visible && window->sizeReportDue) {
        window->sizeReportDue = false;
        const WParam kind = window->minimised   ? SIZE_MINIMIZED
                            : window->maximised ? SIZE_MAXIMIZED
                                                : SIZE_RESTORED;
        sendMessage(handle, WM_SIZE, kind, makeLParam(window->client.width, window->client.height));
        if (CSdlWindow* still = state->find(handle); still != nullptr) {
            sendMessage(handle, WM_MOVE, 0, makeLParam(still->origin.x, still->origin.y));
        }
    }
    return wasVisible;
}

bool CSdlWindowSystem::setWindowPos(WindowHandle handle, WindowHandle, std::int32_t x, std::int32_t y,
                                    std::int32_t width, std::int32_t height, std::uint32_t flags) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return false;
    }
    // A minimised window keeps the size and place it is restored to, and a
    // maximised one those the manager gives it; only the frame follows the style.
    if (window->minimised || window->maximised) {
        if ((flags & SWP_FRAMECHANGED) != 0) {
            state->applyFrame(*window);
        }
        return true;
    }
    const Size oldClient = window->client;
    const Point oldOrigin = window->origin;
    const CInsets oldInsets = state->insetsOf(*window);
    const Rect oldOuter = getWindowRect(handle);

    if ((flags & SWP_FRAMECHANGED) != 0) {
        state->applyFrame(*window);
    }
    const CInsets insets = state->insetsOf(*window);
    const bool insetsChanged = insets.side != oldInsets.side || insets.top != oldInsets.top;
    if (insetsChanged) {
        state->applyMinimumSize(*window);
        window = state->find(handle);
        if (window == nullptr) {
            return false;
        }
    }

    // Without a new size or place the outer rectangle stays, so a new frame
    // changes the client area inside it.
    const std::int32_t outerWidth = (flags & SWP_NOSIZE) != 0 ? oldOuter.width() : width;
    const std::int32_t outerHeight = (flags & SWP_NOSIZE) != 0 ? oldOuter.height() : height;
    const std::int32_t outerX = (flags & SWP_NOMOVE) != 0 ? oldOuter.left : x;
    const std::int32_t outerY = (flags & SWP_NOMOVE) != 0 ? oldOuter.top : y;
    window->client =
        Size{std::max(outerWidth - 2 * insets.side, 0), std::max(outerHeight - insets.top - insets.side, 0)};
    window->origin = Point{outerX + insets.side, outerY + insets.top};

    // A size the manager has kept instead of this one is not asked for again.
    if (window->keptSize && window->client == window->keptSize->asked &&
        oldClient == window->keptSize->kept) {
        window->client = oldClient;
    }
    if (window->client != oldClient) {
        state->askSize(*window);
    }
    if (window->origin != oldOrigin || insetsChanged || (flags & SWP_FRAMECHANGED) != 0) {
        if (window->mapped) {
            state->placeWindow(*window);
        } else if (!window->everMapped) {
            // A window not yet shown is placed by its frame's corner, as when it was made.
            if (!x11MoveFrame(window->sdl.get(), outerX, outerY)) {
                SDL_SetWindowPosition(window->sdl.get(), outerX, outerY);
            }
        }
        // A hidden window that was shown before is placed when it shows again:
        // moving it while the manager takes its frame down can fail in SDL.
    }
    if (window->client != oldClient) {
        window->needsPaint = true;
    }
    state->sendSizeAndMove(*window, SIZE_RESTORED, oldClient, oldOrigin,
                           (flags & SWP_FRAMECHANGED) != 0 && insetsChanged);
    return true;
}

Rect CSdlWindowSystem::getWindowRect(WindowHandle handle) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return Rect{};
    }
    const CInsets insets = state->insetsOf(*window);
    const Point origin = window->origin;
    return Rect{origin.x - insets.side, origin.y - insets.top, origin.x + window->client.width + insets.side,
                origin.y + window->client.height + insets.side};
}

Rect CSdlWindowSystem::getClientRect(WindowHandle handle) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return Rect{};
    }
    if (window->minimised) {
        return Rect{};
    }
    return Rect{0, 0, window->client.width, window->client.height};
}

// The manager's frame may be deeper at the bottom than at the sides, which the
// frame shape of the window's rectangle leaves out.
Rect CSdlWindowSystem::getFrameExtents(WindowHandle handle) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return Rect{};
    }
    const CInsets insets = state->insetsOf(*window);
    return Rect{insets.side, insets.top, insets.side, std::max(insets.bottom, insets.side)};
}

Rect CSdlWindowSystem::adjustWindowRect(const Rect& client, std::uint32_t style, bool, std::uint32_t) {
    const CInsets insets = state->insetsOfStyle(style);
    return Rect{client.left - insets.side, client.top - insets.top, client.right + insets.side,
                client.bottom + insets.side};
}

std::uint32_t CSdlWindowSystem::getWindowStyle(WindowHandle handle) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return 0;
    }
    return window->style | (window->visible ? WS_VISIBLE : 0) | (window->minimised ? WS_MINIMIZE : 0) |
           (window->maximised ? WS_MAXIMIZE : 0);
}

std::uint32_t CSdlWindowSystem::setWindowStyle(WindowHandle handle, std::uint32_t style) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return 0;
    }
    const std::uint32_t previous = getWindowStyle(handle);
    // Visibility and the minimised and maximised states are the window's own,
    // changed by showWindow and the system commands, not by the style bits.
    window->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    return previous;
}

std::uint32_t CSdlWindowSystem::getWindowExStyle(WindowHandle handle) {
    CSdlWindow* window = state->find(handle);
    return window == nullptr ? 0 : window->exStyle;
}

std::uint32_t CSdlWindowSystem::setWindowExStyle(WindowHandle handle, std::uint32_t exStyle) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return 0;
    }
    const std::uint32_t previous = window->exStyle;
    window->exStyle = exStyle;
    // A window that stops being layered is opaque again.
    if ((previous & WS_EX_LAYERED) != 0 && (exStyle & WS_EX_LAYERED) == 0 && window->alpha != 255) {
        window->alpha = 255;
        SDL_SetWindowOpacity(window->sdl.get(), Opaque);
    }
    return previous;
}

// Only "everything" and "nothing" are needed. A hidden window whose region is
// empty stays off the screen when it is shown; a window on the screen that is
// given an empty region stays there (taking it off would hand the focus away)
// but is not drawn on until it has its region back.
bool CSdlWindowSystem::setWindowRegion(WindowHandle handle, std::optional<Rect> region, bool redraw) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return false;
    }
    window->regionEmpty = region.has_value() && (region->width() <= 0 || region->height() <= 0);
    if (!window->regionEmpty && window->visible && !window->mapped) {
        window->visible = false;
        showWindow(handle, SW_SHOW);
    }
    if (!window->regionEmpty && redraw) {
        window->needsPaint = true;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Opacity

bool CSdlWindowSystem::layeredAttributesSupported() {
    if (state->opacitySupported) {
        return *state->opacitySupported;
    }
    if (!state->startVideo()) {
        return false;
    }
    // X11 keeps a window's opacity as a property for the compositor, which
    // every window can have: no window is needed to know.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver != nullptr && std::string_view(driver) == "x11") {
        state->opacitySupported = true;
        return true;
    }
    // SDL answers only for a window: ask a hidden one that never shows.
    SdlWindowPtr probe(SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS));
    state->opacitySupported = probe && SDL_SetWindowOpacity(probe.get(), Opaque) == 0;
    return *state->opacitySupported;
}

bool CSdlWindowSystem::setLayeredAttributes(WindowHandle handle, std::uint32_t, std::uint8_t alpha,
                                            std::uint32_t flags) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr || (window->exStyle & WS_EX_LAYERED) == 0 || (flags & LWA_ALPHA) == 0) {
        return false;
    }
    if (SDL_SetWindowOpacity(window->sdl.get(), alpha == 255 ? Opaque : static_cast<float>(alpha) / 255.0f) !=
        0) {
        state->opacitySupported = false;
        return false;
    }
    window->alpha = alpha;
    return true;
}

} // namespace platform::sdl
