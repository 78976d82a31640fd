// The headless message queue: posted and sent messages, paints, the timers on
// the virtual clock, and the copy of pictures onto the framebuffers.

#include "platform/headless/HeadlessWindow.h"

namespace platform::headless {

// Hands out messages in a fixed order: posted ones, then quit, then paints, then timer ticks, each
// stamped with the virtual time, cursor and key state. Whenever getMessage, runFor or advanceClock
// moves the clock, markDueTimers follows so that due ticks become pending. getMessage jumps to the
// next deadline when nothing is ready, while pumpMessages drains only what is ready now. Because
// makeMessage takes inputLock while its caller may hold queueLock, code that holds inputLock must
// not take queueLock.
Message CHeadlessWindowSystem::makeMessage(WindowHandle window, std::uint32_t message, WParam wParam,
                                           LParam lParam) const {
    Message m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = clock;
    std::lock_guard<std::mutex> guard(inputLock);
    m.cursor = cursor;
    m.inputState = stateBits();
    return m;
}

bool CHeadlessWindowSystem::nextReadyMessage(Message& out) {
    {
        std::lock_guard<std::mutex> guard(queueLock);
        if (!queue.empty()) {
            out = queue.front();
            queue.pop_front();
            return true;
        }
        // Quit is a flag rather than a queue entry, so messages posted after postQuitMessage are
        // still delivered first. Clearing it delivers the quit once.
        if (quitRequested) {
            quitRequested = false;
            out = makeMessage(nullptr, WM_QUIT, static_cast<WParam>(quitExitCode), 0);
            return true;
        }
    }
    for (auto& [id, w] : windows) {
        if (w->visible() && w->needsPaint && !w->minimized) {
            // Cleared on hand-out, so a procedure that never calls beginPaint is not sent WM_PAINT
            // endlessly. A hidden or minimised window keeps its flag until it can be painted.
            w->needsPaint = false;
            out = makeMessage(w->handle, WM_PAINT, 0, 0);
            return true;
        }
    }
    if (const std::optional<CTimerList::CTick> tick = timers.takePending()) {
        out = makeMessage(tick->window, WM_TIMER, tick->id, 0);
        out.timerProc = tick->procedure;
        return true;
    }
    return false;
}

// Turns the time left into an absolute time: at clock 100 with 16 ms left the deadline is 116.
std::optional<std::uint32_t> CHeadlessWindowSystem::nextDeadline() const {
    const std::optional<std::uint32_t> left = timers.timeToNextDue(clock);
    return left ? std::optional<std::uint32_t>(clock + *left) : std::nullopt;
}

void CHeadlessWindowSystem::markDueTimers() {
    timers.advance(clock);
}

void CHeadlessWindowSystem::advanceClock(std::uint32_t ms) {
    clock += ms;
    markDueTimers();
}

bool CHeadlessWindowSystem::getMessage(Message& out) {
    for (;;) {
        if (nextReadyMessage(out)) {
            return out.message != WM_QUIT;
        }
        const std::optional<std::uint32_t> next = nextDeadline();
        if (!next) {
            // Nothing can ever arrive: answer as if the program had quit, so a
            // message loop under test ends instead of hanging.
            log("getMessage", "idle");
            out = makeMessage(nullptr, WM_QUIT, 0, 0);
            return false;
        }
        // The max keeps time from stepping back when the clock already stands past the deadline.
        clock = std::max(clock.load(), *next);
        markDueTimers();
    }
}

bool CHeadlessWindowSystem::translateMessage(const Message&) {
    return false;
}

LResult CHeadlessWindowSystem::dispatchMessage(const Message& message) {
    if (message.window == nullptr) {
        return 0;
    }
    CWindow* w = find(message.window);
    if (w == nullptr) {
        return 0;
    }
    // Kept and put back because dispatches nest when a procedure runs a message loop of its own.
    const std::optional<std::uint32_t> outer = dispatchState;
    dispatchState = message.inputState;
    LResult result = 0;
    // A timer callback replaces the window procedure, and the result stays 0.
    if (message.message == WM_TIMER && message.timerProc != nullptr) {
        message.timerProc(message.window, WM_TIMER, message.wParam, message.time);
    } else {
        result = w->procedure(message.window, message.message, message.wParam, message.lParam);
    }
    dispatchState = outer;
    return result;
}

// The window is not checked here; dispatchMessage drops the message if the handle is unknown by
// then. The cursor and key state are those at the time of posting.
bool CHeadlessWindowSystem::postMessage(WindowHandle window, std::uint32_t message, WParam wParam,
                                        LParam lParam) {
    std::lock_guard<std::mutex> guard(queueLock);
    queue.push_back(makeMessage(window, message, wParam, lParam));
    return true;
}

LResult CHeadlessWindowSystem::sendMessage(WindowHandle window, std::uint32_t message, WParam wParam,
                                           LParam lParam) {
    log("sendMessage", hex(message));
    CWindow* w = find(window);
    if (w == nullptr) {
        return 0;
    }
    // Runs at once, ahead of anything queued, and leaves dispatchState as it is.
    return w->procedure(window, message, wParam, lParam);
}

void CHeadlessWindowSystem::postQuitMessage(std::int32_t exitCode) {
    log("postQuitMessage", num(exitCode));
    std::lock_guard<std::mutex> guard(queueLock);
    quitRequested = true;
    quitExitCode = exitCode;
}

std::uintptr_t CHeadlessWindowSystem::setTimer(WindowHandle window, std::uintptr_t id,
                                               std::uint32_t intervalMs, TimerProc procedure) {
    log("setTimer",
        join({num(static_cast<long long>(id)), num(intervalMs), num(procedure != nullptr ? 1 : 0)}));
    if (find(window) == nullptr) {
        return 0;
    }
    timers.set(window, id, intervalMs, procedure, clock);
    return id;
}

bool CHeadlessWindowSystem::killTimer(WindowHandle window, std::uintptr_t id) {
    log("killTimer", num(static_cast<long long>(id)));
    return timers.kill(window, id);
}

void CHeadlessWindowSystem::beginPaint(WindowHandle window, PaintInfo& paint) {
    log("beginPaint", "");
    CWindow* w = find(window);
    // Reset first, so an unknown window gets an empty paint area. A known one always reports its
    // whole client area.
    paint = {};
    if (w != nullptr) {
        w->needsPaint = false;
        const Size client = w->clientSize();
        paint.paintArea = {0, 0, client.width, client.height};
    }
}

void CHeadlessWindowSystem::endPaint(WindowHandle, const PaintInfo&) {
    log("endPaint", "");
}

void CHeadlessWindowSystem::copyToWindow(WindowHandle window, std::int32_t x, std::int32_t y,
                                         std::int32_t width, std::int32_t height, const CSurface& source,
                                         std::int32_t sourceX, std::int32_t sourceY) {
    log("copyToWindow", join({num(x), num(y), num(width), num(height), num(sourceX), num(sourceY)}));
    CWindow* w = find(window);
    if (w != nullptr) {
        copyPixels(w->framebuffer, x, y, width, height, source, sourceX, sourceY);
    }
}

// Returns how many messages were dispatched, not counting a quit. Messages that handlers post
// meanwhile are drained too.
int CHeadlessWindowSystem::pumpMessages() {
    int count = 0;
    Message m;
    while (nextReadyMessage(m)) {
        if (m.message == WM_QUIT) {
            // nextReadyMessage has already cleared the quit, so it is put back for the program's
            // own message loop to find.
            std::lock_guard<std::mutex> guard(queueLock);
            quitRequested = true;
            quitExitCode = static_cast<std::int32_t>(m.wParam);
            break;
        }
        dispatchMessage(m);
        ++count;
    }
    return count;
}

void CHeadlessWindowSystem::runFor(std::uint32_t ms) {
    // From clock 100, runFor(50) ends at 150, stopping on the way at each deadline up to and
    // including 150. Once a quit is pending each pump stops at it, but the clock still reaches the
    // end.
    const std::uint32_t end = clock.load() + ms;
    pumpMessages();
    for (;;) {
        const std::optional<std::uint32_t> next = nextDeadline();
        if (!next || *next > end) {
            break;
        }
        // Moving to one deadline at a time lets handlers see the time their timer was due, not the
        // end of the run.
        clock = *next;
        markDueTimers();
        pumpMessages();
    }
    clock = end;
    markDueTimers();
    pumpMessages();
}

} // namespace platform::headless
