/*
 * Keeps timers in one list, keyed by window and id, and turns passing time into ticks. The clock
 * is the caller's 32-bit millisecond count, handed in as now. Taking a tick has two stages:
 * advance marks expired timers as pending and rearms them, then takePending hands out one mark at
 * a time. The queries change nothing, so they can be asked before deciding to wait.
 */
#include "platform/window/TimerList.h"

#include <algorithm>

namespace platform {

void CTimerList::set(WindowHandle window, std::uintptr_t id, std::uint32_t intervalMs, TimerProc procedure,
                     std::uint32_t now) {
    const std::uint32_t interval = std::clamp(intervalMs, MinimumIntervalMs, MaximumIntervalMs);
    for (CTimer& timer : timers) {
        if (timer.window == window && timer.id == id) {
            timer.interval = interval;
            timer.procedure = procedure;
            // Setting an existing timer restarts its period but leaves pending alone, so a tick
            // already marked is still delivered, with the new procedure.
            timer.due = now + interval;
            return;
        }
    }
    timers.push_back(CTimer{window, id, interval, procedure, now + interval, false});
}

bool CTimerList::kill(WindowHandle window, std::uintptr_t id) {
    return std::erase_if(timers,
                         [&](const CTimer& timer) { return timer.window == window && timer.id == id; }) != 0;
}

void CTimerList::killAll(WindowHandle window) {
    std::erase_if(timers, [&](const CTimer& timer) { return timer.window == window; });
}

// Unsigned subtraction keeps this right when the clock wraps. With interval 50 and due 100, now 80
// leaves 20, while now 130 gives 4294967266, more than 50, hence 0.
std::uint32_t CTimerList::remaining(const CTimer& timer, std::uint32_t now) {
    const std::uint32_t left = timer.due - now;
    // A deadline in the past shows as a huge unsigned distance.
    return left > timer.interval ? 0 : left;
}

void CTimerList::advance(std::uint32_t now) {
    for (CTimer& timer : timers) {
        if (remaining(timer, now) == 0) {
            timer.pending = true;
            // Counted from now, not from the old deadline, so missed periods merge into one tick:
            // due 100, interval 50 and now 270 give one tick and a next deadline of 320.
            timer.due = now + timer.interval;
        }
    }
}

std::optional<CTimerList::CTick> CTimerList::takePending() {
    const auto found =
        std::find_if(timers.begin(), timers.end(), [](const CTimer& timer) { return timer.pending; });
    if (found == timers.end()) {
        return std::nullopt;
    }
    found->pending = false;
    return CTick{found->window, found->id, found->procedure};
}

std::optional<CTimerList::CTick> CTimerList::takeDue(std::uint32_t now) {
    advance(now);
    return takePending();
}

// Looks at deadlines only; a tick already pending does not shorten the answer, but tickReady
// reports it.
std::optional<std::uint32_t> CTimerList::timeToNextDue(std::uint32_t now) const {
    std::optional<std::uint32_t> best;
    for (const CTimer& timer : timers) {
        const std::uint32_t left = remaining(timer, now);
        if (!best || left < *best) {
            best = left;
        }
    }
    return best;
}

bool CTimerList::tickReady(std::uint32_t now) const {
    return std::any_of(timers.begin(), timers.end(),
                       [now](const CTimer& timer) { return timer.pending || remaining(timer, now) == 0; });
}

std::optional<std::uint32_t> CTimerList::interval(WindowHandle window, std::uintptr_t id) const {
    for (const CTimer& timer : timers) {
        if (timer.window == window && timer.id == id) {
            return timer.interval;
        }
    }
    return std::nullopt;
}

} // namespace platform
