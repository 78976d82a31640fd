// The message queue of the SDL window system: SDL's events become window
// messages, paints and timer ticks are made when nothing else is queued, and
// the loop sleeps in SDL until an event comes or the next timer is due.

#include "platform/os/Clock.h"
#include "platform/sdl/SdlFrame.h"
#include "platform/sdl/SdlInputState.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SdlWindowSystemState.h"
#include "platform/sdl/x11/X11MotifHints.h"
#include "platform/sdl/x11/X11Pointer.h"
#include "platform/sdl/x11/X11Window.h"
#include "platform/window/VirtualKeys.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace platform::sdl {

namespace {

// Key message lParam bits: repeat count 1, the scan code, Alt held, the key
// was down before, the key is being released.
constexpr LParam KeyRepeatCountOne = 1;
constexpr int KeyScanCodeShift = 16;
constexpr LParam KeyAltHeld = LParam{1} << 29;
constexpr LParam KeyWasDown = LParam{1} << 30;
constexpr LParam KeyReleased = LParam{1} << 31;
// Wheel movement per notch.
constexpr int WheelDelta = 120;
// How often SDL's knowledge of a window's frame is looked at while a late
// frame is awaited.
constexpr std::int32_t LateFramePollMs = 10;
// How long the monitors must have stopped changing before the windows are kept
// on them (a change of mode comes as several notices).
constexpr std::uint32_t MonitorSettleMs = 200;
// How long a size report waits for the state change that may come with it.
constexpr int StateChangeLookAheadRounds = 3;
constexpr Uint32 StateChangeLookAheadMs = 3;

// The sizing edge of a user's resize, from which sides of the client area moved.
WParam sizingEdge(bool leftMoved, bool topMoved, bool rightMoved, bool bottomMoved) {
    const bool left = leftMoved && !rightMoved;
    const bool top = topMoved && !bottomMoved;
    const bool horizontal = leftMoved || rightMoved;
    const bool vertical = topMoved || bottomMoved;
    if (horizontal && vertical) {
        if (top) {
            return left ? WMSZ_TOPLEFT : WMSZ_TOPRIGHT;
        }
        return left ? WMSZ_BOTTOMLEFT : WMSZ_BOTTOMRIGHT;
    }
    if (horizontal) {
        return left ? WMSZ_LEFT : WMSZ_RIGHT;
    }
    if (vertical) {
        return top ? WMSZ_TOP : WMSZ_BOTTOM;
    }
    return WMSZ_BOTTOMRIGHT;
}

// A window whose paint is made when the queue is empty.
bool paintDue(const CSdlWindow& window) {
    return window.needsPaint && window.mapped && !window.regionEmpty && !window.destroying;
}

} // namespace

// ---------------------------------------------------------------------------
// Posting, sending, fetching

void CSdlWindowSystem::CState::queueMessage(Message message) {
    message.time = now();
    message.cursor = currentCursor;
    queue.push_back(message);
}

void CSdlWindowSystem::CState::queueMessage(CSdlWindow* window, std::uint32_t message, WParam wParam,
                                            LParam lParam) {
    Message m;
    m.window = window == nullptr ? nullptr : handleOf(window);
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.inputState = trackedInput;
    queueMessage(m);
}

bool CSdlWindowSystem::postMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    if (std::this_thread::get_id() == state->uiThread) {
        if (window != nullptr && state->find(window) == nullptr) {
            return false;
        }
        Message m;
        m.window = window;
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        m.inputState = state->trackedInput;
        state->queueMessage(m);
        return true;
    }
    // From another thread the message travels through SDL's queue, which is
    // thread-safe, and wakes the UI thread's wait.
    if (state->postedEventType == 0 || state->postedEventType == static_cast<std::uint32_t>(-1)) {
        return false;
    }
    auto* m = new Message;
    m->window = window;
    m->message = message;
    m->wParam = wParam;
    m->lParam = lParam;
    SDL_Event event{};
    event.type = state->postedEventType;
    event.user.data1 = m;
    if (SDL_PushEvent(&event) != 1) {
        delete m;
        return false;
    }
    state->displayWait.wake();
    return true;
}

LResult CSdlWindowSystem::sendMessage(WindowHandle handle, std::uint32_t message, WParam wParam,
                                      LParam lParam) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return 0;
    }
    return state->callProcedure(*window, message, wParam, lParam);
}

void CSdlWindowSystem::postQuitMessage(std::int32_t exitCode) {
    state->quitCode = exitCode;
}

bool CSdlWindowSystem::translateMessage(const Message& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) {
        return false;
    }
    const auto key = static_cast<std::int32_t>(message.wParam);
    const bool shift = (message.inputState & inputbit::Shift) != 0;
    std::uint32_t character = 0;
    if (key >= VK_A && key < VK_A + 26) {
        character = static_cast<std::uint32_t>(key + (shift ? 0 : 'a' - 'A'));
    } else if ((key >= VK_0 && key < VK_0 + 10 && !shift) || key == VK_SPACE || key == VK_RETURN ||
               key == VK_BACK || key == VK_TAB || key == VK_ESCAPE) {
        character = static_cast<std::uint32_t>(key);
    }
    if (character == 0) {
        return false;
    }
    if ((message.inputState & inputbit::Control) != 0 && (message.inputState & inputbit::Alt) == 0) {
        // Control with a letter gives the control character.
        if (key >= VK_A && key < VK_A + 26) {
            character = static_cast<std::uint32_t>(key - VK_A + 1);
        }
    }
    Message m = message;
    m.message = message.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    m.wParam = character;
    state->queue.push_front(m);
    return true;
}

LResult CSdlWindowSystem::dispatchMessage(const Message& message) {
    const std::uint32_t savedInput = state->currentInput;
    const Point savedCursor = state->currentCursor;
    state->currentInput = message.inputState;
    state->currentCursor = message.cursor;
    LResult result = 0;
    if (message.message == WM_TIMER && message.timerProc != nullptr) {
        ++state->callDepth;
        message.timerProc(message.window, WM_TIMER, message.wParam, message.time);
        --state->callDepth;
    } else if (CSdlWindow* window = state->find(message.window); window != nullptr) {
        result = state->callProcedure(*window, message.message, message.wParam, message.lParam);
    }
    state->currentInput = savedInput;
    state->currentCursor = savedCursor;
    return result;
}

bool CSdlWindowSystem::CState::synthesizeMessage(Message& out) {
    for (const auto& window : windows) {
        if (paintDue(*window)) {
            out = Message{};
            out.window = handleOf(window.get());
            out.message = WM_PAINT;
            out.time = now();
            out.cursor = currentCursor;
            out.inputState = trackedInput;
            return true;
        }
    }
    if (const auto tick = timers.takeDue(now()); tick) {
        out = Message{};
        out.window = tick->window;
        out.message = WM_TIMER;
        out.wParam = tick->id;
        out.lParam = reinterpret_cast<LParam>(tick->procedure);
        out.timerProc = tick->procedure;
        out.time = now();
        out.cursor = currentCursor;
        out.inputState = trackedInput;
        return true;
    }
    return false;
}

bool CSdlWindowSystem::getMessage(Message& out) {
    if (state->callDepth == 0) {
        state->graveyard.clear();
    }
    // Whether the display was read just now: a wait reads it before it sleeps
    // and takes in whatever wakes it, so reading again right after is waste.
    bool justRead = false;
    // Whether a paint or a timer tick would be made now. Only then must the
    // display be read first, so that input that came meanwhile goes before
    // them; otherwise the wait that follows reads it anyway.
    const auto somethingToMake = [this] {
        return state->timers.tickReady(state->now()) ||
               std::any_of(state->windows.begin(), state->windows.end(),
                           [](const auto& window) { return paintDue(*window); });
    };
    for (;;) {
        if (!state->queue.empty()) {
            out = state->queue.front();
            state->queue.pop_front();
            return true;
        }
        if (!justRead && (state->quitCode || somethingToMake())) {
            state->pumpEvents(std::nullopt);
            justRead = true;
            if (!state->queue.empty()) {
                continue;
            }
        }
        if (state->quitCode) {
            out = Message{};
            out.message = WM_QUIT;
            out.wParam = static_cast<WParam>(*state->quitCode);
            out.time = state->now();
            state->quitCode.reset();
            return false;
        }
        if (state->synthesizeMessage(out)) {
            return true;
        }
        std::optional<std::int32_t> sizeLook = state->takeKeptSizes();
        if (state->monitorsChangedAt) {
            const auto left =
                static_cast<std::int32_t>(*state->monitorsChangedAt + MonitorSettleMs - state->now());
            if (left <= 0) {
                state->monitorsChangedAt.reset();
                state->keepWindowsOnMonitors();
            } else {
                sizeLook = sizeLook ? std::min(*sizeLook, left) : left;
            }
        }
        if (!state->queue.empty()) {
            continue;
        }
        // The border-only frame is learnt once the program first waits, after
        // its first picture, while the manager is known to answer.
        if (!state->windows.empty() && state->managerInsets) {
            state->askManagerBorderInsets();
        }
        // Nothing to do: sleep until an event comes or the next timer is due,
        // and look again soon while a late frame is awaited (SDL learns of
        // frames without an event).
        std::int32_t wait = -1;
        if (const auto due = state->timers.timeToNextDue(state->now()); due) {
            wait = static_cast<std::int32_t>(*due);
        }
        if (state->settleFrames() && (wait < 0 || wait > LateFramePollMs)) {
            wait = LateFramePollMs;
        }
        if (sizeLook && (wait < 0 || wait > *sizeLook)) {
            wait = *sizeLook;
        }
        state->pumpEvents(wait);
        justRead = true;
    }
}

void CSdlWindowSystem::CState::pumpEvents(std::optional<std::int32_t> waitMs) {
    SDL_Event event;
    SDL_PumpEvents();
    if (waitMs && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) {
        SDL_Window* any = windows.empty() ? nullptr : windows.front()->sdl.get();
        if (displayWait.wait(any, *waitMs)) {
            SDL_PumpEvents();
        } else {
            // Not on X11: SDL waits, and takes in the system's events as it does.
            const int got = *waitMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, *waitMs);
            if (got == 1) {
                translateEvent(event);
            }
        }
    }
    // The signal has cut the wait short; it ends the program as SDL's own quit signals do, after
    // what the display had sent until then.
    if (takeHangUp()) {
        SDL_PumpEvents();
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    // Drain SDL's queue without asking the display again for every event: an
    // idle wake-up then costs one round trip, not one per call.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        translateEvent(event);
    }
}

// ---------------------------------------------------------------------------
// Events

void CSdlWindowSystem::CState::translateEvent(const SDL_Event& event) {
    if (event.type == postedEventType && postedEventType != 0) {
        Message* posted = static_cast<Message*>(event.user.data1);
        if (posted->window == nullptr || find(posted->window) != nullptr) {
            Message m = *posted;
            m.inputState = trackedInput;
            queueMessage(m);
        }
        delete posted;
        return;
    }
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (CSdlWindow* window = findBySdlId(event.window.windowID); window != nullptr) {
            onWindowEvent(*window, event);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        CSdlWindow* window = findBySdlId(event.key.windowID);
        if (window == nullptr) {
            if (SDL_Window* focus = SDL_GetKeyboardFocus(); focus != nullptr) {
                window = findBySdlId(SDL_GetWindowID(focus));
            }
        }
        trackedInput = (trackedInput & ~inputbit::Modifiers) | modifierBitsFromSdl(event.key.keysym.mod);
        if (window != nullptr) {
            onKeyEvent(*window, event);
        }
        break;
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: {
        CSdlWindow* window = capture != nullptr ? capture : findBySdlId(event.motion.windowID);
        if (window != nullptr) {
            onMouseEvent(*window, event);
        }
        break;
    }
    case SDL_SYSWMEVENT:
        if (const auto pointer = pointerOfSystemEvent(event); pointer) {
            eventPointer = pointer;
        }
        endBandResizes(event);
        if (const auto notice = configureOfSystemEvent(event); notice) {
            onConfigureNotice(*notice);
        }
        if (isMonitorChangeEvent(event)) {
            monitorsChanged = true;
            monitorsChangedAt = now();
        }
        break;
    case SDL_QUIT:
        // A signal asks the program to end: every window is asked to close,
        // so that it shuts down as if the user had closed it.
        closeEveryWindow();
        break;
    default:
        break;
    }
}

// A quick click in the sizing band can be over before the manager begins the
// resize it was asked for; it would then wait for a release that has come
// already, and resize until the next click. A release the window still sees
// is one the manager has not taken: the resize is called off.
void CSdlWindowSystem::CState::endBandResizes(const SDL_Event& event) {
    for (const auto& window : windows) {
        if (window->bandResizeAsked && isLeftButtonRelease(event, window->sdl.get())) {
            window->bandResizeAsked = false;
            cancelManagerMoveResize(window->sdl.get());
        }
    }
}

void CSdlWindowSystem::CState::closeEveryWindow() {
    for (const auto& window : windows) {
        if (window->visible && !window->destroying) {
            queueMessage(window.get(), WM_CLOSE, 0, 0);
        }
    }
}

void CSdlWindowSystem::CState::onKeyEvent(CSdlWindow& window, const SDL_Event& event) {
    const bool down = event.type == SDL_KEYDOWN;
    const std::uint32_t key = virtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
    if (key == 0) {
        return;
    }
    const bool alt = (trackedInput & inputbit::Alt) != 0 || (key == VK_MENU && !down);
    const bool control = (trackedInput & inputbit::Control) != 0;
    // Keys with Alt held (but not with Alt and Control, which make other
    // characters) and F10 are the system's keys.
    const bool system = (alt && !control) || key == VK_F10;
    LParam lParam =
        KeyRepeatCountOne | (static_cast<LParam>(event.key.keysym.scancode & 0xFF) << KeyScanCodeShift);
    if (alt) {
        lParam |= KeyAltHeld;
    }
    if (!down || event.key.repeat != 0) {
        lParam |= KeyWasDown;
    }
    if (!down) {
        lParam |= KeyReleased;
    }
    const std::uint32_t message =
        system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    queueMessage(&window, message, key, lParam);
}

void CSdlWindowSystem::CState::onMouseEvent(CSdlWindow& window, const SDL_Event& event) {
    // The pointer at the event's own moment: asked now, it may have moved on,
    // and a drag measured from a late press would lose the motion in between.
    const Point global = eventPointer ? *eventPointer : globalPointer(window.sdl.get());
    const int globalX = global.x;
    const int globalY = global.y;
    currentCursor = global;

    // While a move the program asked for is on its way, the window's place is
    // the asked one: positions measured from the pointer on the screen stay
    // right whichever place the event was measured against.
    auto clientPoint = [&](int eventX, int eventY) {
        if (window.pendingMove) {
            if (now() - window.pendingMoveSince < MoveConfirmTimeoutMs) {
                return Point{globalX - window.origin.x, globalY - window.origin.y};
            }
            window.pendingMove.reset();
        }
        return Point{eventX, eventY};
    };

    switch (event.type) {
    case SDL_MOUSEMOTION: {
        trackedInput = (trackedInput & ~inputbit::Buttons) | buttonBitsFromSdl(event.motion.state);
        const Point p = clientPoint(event.motion.x, event.motion.y);
        const LParam lParam = makeLParam(p.x, p.y);
        const WParam flags = mouseKeyFlags(trackedInput);
        // Moves coalesce as the classic queue does: one pending move, the latest.
        if (!queue.empty()) {
            Message& last = queue.back();
            if (last.message == WM_MOUSEMOVE && last.window == handleOf(&window) &&
                last.inputState == trackedInput) {
                last.lParam = lParam;
                last.wParam = flags;
                last.cursor = currentCursor;
                last.time = now();
                return;
            }
        }
        queueMessage(&window, WM_MOUSEMOVE, flags, lParam);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // A press that reaches the window began no resize in the band.
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            window.bandResizeAsked = false;
        }
        const std::uint32_t bit = buttonBitFromSdl(event.button.button);
        if (bit == 0) {
            return;
        }
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        trackedInput = down ? (trackedInput | bit) : (trackedInput & ~bit);
        std::uint32_t message = 0;
        if (bit == inputbit::LeftButton) {
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        }
        if (bit == inputbit::RightButton) {
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        }
        if (bit == inputbit::MiddleButton) {
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        }
        const Point p = clientPoint(event.button.x, event.button.y);
        queueMessage(&window, message, mouseKeyFlags(trackedInput), makeLParam(p.x, p.y));
        return;
    }
    case SDL_MOUSEWHEEL: {
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (notches == 0) {
            return;
        }
        queueMessage(&window, WM_MOUSEWHEEL,
                     makeWParam(static_cast<std::int32_t>(mouseKeyFlags(trackedInput)), notches * WheelDelta),
                     makeLParam(globalX, globalY));
        return;
    }
    default:
        return;
    }
}

// After the monitors changed, a window that is no longer wholly on a monitor
// goes inside the one that shows most of it, or the nearest one where none
// shows it any more (a monitor went away, or a new edge cuts it): the whole
// frame ends in that monitor's work area, as far as it fits.
void CSdlWindowSystem::CState::keepWindowsOnMonitors() {
    const std::vector<MonitorInfo> all = system.monitors();
    if (all.empty()) {
        return;
    }
    for (const auto& window : windows) {
        if (!window->mapped || window->minimised || window->maximised || window->destroying ||
            window->messageBoxState != nullptr) {
            continue;
        }
        const Rect outer = system.getWindowRect(handleOf(window.get()));
        // The monitor that shows most of the window, or the nearest one.
        const MonitorInfo* home = nullptr;
        std::int64_t bestArea = 0;
        std::int64_t bestDistance = 0;
        for (const MonitorInfo& m : all) {
            const std::int64_t area = overlapArea(outer, m.monitor);
            const std::int64_t dx =
                std::max<std::int64_t>({m.monitor.left - outer.right, outer.left - m.monitor.right, 0});
            const std::int64_t dy =
                std::max<std::int64_t>({m.monitor.top - outer.bottom, outer.top - m.monitor.bottom, 0});
            const std::int64_t distance = dx * dx + dy * dy;
            if (home == nullptr || area > bestArea ||
                (bestArea == 0 && area == 0 && distance < bestDistance)) {
                home = &m;
                bestArea = area;
                bestDistance = distance;
            }
        }
        const Rect& work = home->work;
        const Rect& screen = home->monitor;
        if (outer.left >= screen.left && outer.top >= screen.top && outer.right <= screen.right &&
            outer.bottom <= screen.bottom) {
            continue;
        }
        const std::int32_t x = std::max(work.left, std::min(outer.left, work.right - outer.width()));
        const std::int32_t y = std::max(work.top, std::min(outer.top, work.bottom - outer.height()));
        if (x == outer.left && y == outer.top) {
            continue;
        }
        window->origin.x += x - outer.left;
        window->origin.y += y - outer.top;
        placeWindow(*window);
        queueMessage(window.get(), WM_MOVE, 0, makeLParam(window->origin.x, window->origin.y));
    }
}

void CSdlWindowSystem::CState::onWindowEvent(CSdlWindow& window, const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        window.needsPaint = true;
        window.screenCurrent = false;
        break;
    case SDL_WINDOWEVENT_MOVED: {
        const Point reported{event.window.data1, event.window.data2};
        // A size change that comes with the move reads the place itself.
        SDL_Event ahead[16];
        const int count = SDL_PeepEvents(ahead, 16, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        for (int i = 0; i < count; ++i) {
            if (ahead[i].window.windowID == window.sdlId &&
                ahead[i].window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                return;
            }
        }
        // Until a late frame has come, the reports are of the old frame.
        if (settleFrame(window)) {
            return;
        }
        if (window.pendingMove) {
            if (reported == *window.pendingMove) {
                window.pendingMove.reset();
                return;
            }
            if (now() - window.pendingMoveSince < MoveConfirmTimeoutMs) {
                return; // an interim report of a move on its way
            }
            window.pendingMove.reset();
        }
        if (reported != window.origin) {
            window.origin = reported;
            queueMessage(&window, WM_MOVE, 0, makeLParam(reported.x, reported.y));
        }
        break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        const Uint32 flags = SDL_GetWindowFlags(window.sdl.get());
        const bool maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
        const bool minimised = (flags & SDL_WINDOW_MINIMIZED) != 0;
        if (maximised != window.maximised || minimised != window.minimised) {
            onStateChange(window);
            break;
        }
        if (minimised) {
            break;
        }
        const Size reported{event.window.data1, event.window.data2};
        if (maximised) {
            // The manager changed the maximised window (another screen size).
            const Size oldClient = window.client;
            const Point oldOrigin = window.origin;
            window.client = reported;
            SDL_GetWindowPosition(window.sdl.get(), &window.origin.x, &window.origin.y);
            sendSizeAndMove(window, SIZE_MAXIMIZED, oldClient, oldOrigin, false);
            break;
        }
        if (window.refusedStateSince && now() - *window.refusedStateSince < MoveConfirmTimeoutMs) {
            break; // the late report of a state change that was refused
        }
        window.refusedStateSince.reset();
        if (reported != window.client) {
            // A manager that maximises or minimises may report the new size
            // before the new state: a state change that follows at once is
            // taken as such, not as the user's resize.
            if (stateChangeFollows(window)) {
                break;
            }
            onUserSizeChange(window, reported.width, reported.height);
        }
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        onStateChange(window);
        break;
    case SDL_WINDOWEVENT_HIT_TEST:
        window.bandResizeAsked = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        queueMessage(&window, WM_SETFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (window.refocusUntil && static_cast<std::int32_t>(*window.refocusUntil - now()) > 0) {
            window.refocusUntil.reset();
            x11ActivateWindow(window.sdl.get());
        }
        queueMessage(&window, WM_KILLFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        queueMessage(&window, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    default:
        break;
    }
}

bool CSdlWindowSystem::CState::stateChangeFollows(const CSdlWindow& window) {
    for (int round = 0; round < StateChangeLookAheadRounds; ++round) {
        SDL_PumpEvents();
        const Uint32 flags = SDL_GetWindowFlags(window.sdl.get());
        if ((flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
            return true;
        }
        SDL_Event ahead[32];
        const int count = SDL_PeepEvents(ahead, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        for (int i = 0; i < count; ++i) {
            const auto kind = ahead[i].window.event;
            if (ahead[i].window.windowID == window.sdlId &&
                (kind == SDL_WINDOWEVENT_MAXIMIZED || kind == SDL_WINDOWEVENT_MINIMIZED)) {
                return true;
            }
        }
        SDL_Delay(StateChangeLookAheadMs);
    }
    return false;
}

// The user drags an edge. SDL reports only the result, so the edge is told
// from the sides that moved; the program may change the rectangle through
// WM_SIZING, and the window then takes the rectangle as the program left it.
void CSdlWindowSystem::CState::onUserSizeChange(CSdlWindow& window, std::int32_t width, std::int32_t height) {
    const WindowHandle handle = handleOf(&window);
    forgetSizeAsked(window);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window.sdl.get(), &x, &y);
    const Size oldClient = window.client;
    const Point oldOrigin = window.origin;
    const bool leftMoved = x != oldOrigin.x;
    const bool topMoved = y != oldOrigin.y;
    const bool rightMoved = x + width != oldOrigin.x + oldClient.width;
    const bool bottomMoved = y + height != oldOrigin.y + oldClient.height;
    const WParam edge = sizingEdge(leftMoved, topMoved, rightMoved, bottomMoved);

    const CInsets insets = insetsOf(window);
    Rect proposed{x - insets.side, y - insets.top, x + width + insets.side, y + height + insets.side};
    const std::uint32_t savedInput = currentInput;
    currentInput = trackedInput;
    system.sendMessage(handle, WM_SIZING, edge, lParamFromPointer(&proposed));
    currentInput = savedInput;
    if (find(handle) == nullptr) {
        return;
    }

    window.origin = Point{proposed.left + insets.side, proposed.top + insets.top};
    window.client = Size{std::max(proposed.width() - 2 * insets.side, 0),
                         std::max(proposed.height() - insets.top - insets.side, 0)};
    if (window.client.width != width || window.client.height != height) {
        askSize(window);
        window.sizeAskedDuringResize = true;
    }
    if (window.origin.x != x || window.origin.y != y) {
        placeWindow(window);
    }
    window.needsPaint = true;
    sendSizeAndMove(window, SIZE_RESTORED, oldClient, oldOrigin, false);
}

// The window goes back to where and how large it was; the manager's reports
// of the refused state that are still on their way are not taken for a resize.
void CSdlWindowSystem::CState::refuseStateChange(CSdlWindow& window) {
    forgetSizeAsked(window);
    SDL_Window* sdl = window.sdl.get();
    SDL_RestoreWindow(sdl);
    SDL_SetWindowSize(sdl, windowExtent(window.client.width), windowExtent(window.client.height));
    // A maximised frame is thinner; SDL places by the frame it knows last.
    if (!awaitFrame(window)) {
        window.frameAwaitedSince = now();
    }
    placeWindow(window);
    window.refusedStateSince = now();
}

// Maximising, minimising and restoring. One that the program did not ask for
// is first offered to the window as the system command; when the window
// refuses it, the window is restored.
void CSdlWindowSystem::CState::onStateChange(CSdlWindow& window) {
    const WindowHandle handle = handleOf(&window);
    SDL_Window* sdl = window.sdl.get();
    const Uint32 flags = SDL_GetWindowFlags(sdl);
    const bool maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    const bool minimised = (flags & SDL_WINDOW_MINIMIZED) != 0;
    const Size oldClient = window.client;
    const Point oldOrigin = window.origin;
    forgetSizeAsked(window);

    if (minimised && !window.minimised) {
        if (!window.minimiseAllowed) {
            system.sendMessage(handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            if (find(handle) == nullptr) {
                return;
            }
        }
        if (!window.minimiseAllowed) {
            refuseStateChange(window);
            return;
        }
        window.minimiseAllowed = false;
        window.minimised = true;
        system.sendMessage(handle, WM_SIZE, SIZE_MINIMIZED, 0);
        return;
    }
    if (!minimised && window.minimised) {
        window.minimised = false;
        window.needsPaint = true;
        if (!maximised || window.maximised) {
            system.sendMessage(handle, WM_SIZE, window.maximised ? SIZE_MAXIMIZED : SIZE_RESTORED,
                               makeLParam(window.client.width, window.client.height));
            return;
        }
    }
    if (maximised && !window.maximised) {
        if (!window.maximiseAllowed) {
            system.sendMessage(handle, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            if (find(handle) == nullptr) {
                return;
            }
        }
        if (!window.maximiseAllowed) {
            refuseStateChange(window);
            window.maximiseRefusedAt = now();
            return;
        }
        window.maximiseAllowed = false;
        window.maximised = true;
        SDL_GetWindowSize(sdl, &window.client.width, &window.client.height);
        SDL_GetWindowPosition(sdl, &window.origin.x, &window.origin.y);
        window.pendingMove.reset();
        window.frameAwaitedSince.reset();
        window.needsPaint = true;
        sendSizeAndMove(window, SIZE_MAXIMIZED, oldClient, oldOrigin, true);
        return;
    }
    if (!maximised && window.maximised) {
        window.maximised = false;
        SDL_GetWindowSize(sdl, &window.client.width, &window.client.height);
        SDL_GetWindowPosition(sdl, &window.origin.x, &window.origin.y);
        window.pendingMove.reset();
        window.frameAwaitedSince.reset();
        window.needsPaint = true;
        sendSizeAndMove(window, SIZE_RESTORED, oldClient, oldOrigin, true);
    }
}

} // namespace platform::sdl
