/*
 * Keeps periodic deadlines in an unsorted list and picks the due ones by scanning it. The caller
 * passes the current tick count in, sleeps for timeToNextDue and then fetches ticks one at a time
 * with takeDue. Times are 32-bit and compared only by unsigned differences, so a wrap of the count
 * does no harm.
 */
#include "platform/sdl/SdlTimerList.h"

#include <algorithm>

namespace platform::sdl {

// A zero interval still means "as often as possible", never "at once in a loop".
constexpr std::uint32_t minimumIntervalMs = 1;

void CSdlTimerList::set(WindowHandle window, std::uintptr_t id, std::uint32_t intervalMs, TimerProc procedure,
                        std::uint32_t now) {
    const std::uint32_t interval = std::max(intervalMs, minimumIntervalMs);
    for (CTimer& timer : timers) {
        if (timer.window == window && timer.id == id) {
            timer.interval = interval;
            timer.procedure = procedure;
            // A restart also moves the deadline, so a timer that was already due loses that tick
            // and waits a full new interval.
            timer.due = now + interval;
            return;
        }
    }
    timers.push_back(CTimer{window, id, interval, procedure, now + interval});
}

bool CSdlTimerList::kill(WindowHandle window, std::uintptr_t id) {
    const auto found = std::find_if(timers.begin(), timers.end(), [&](const CTimer& timer) {
        return timer.window == window && timer.id == id;
    });
    if (found == timers.end()) {
        return false;
    }
    timers.erase(found);
    return true;
}

void CSdlTimerList::killAll(WindowHandle window) {
    std::erase_if(timers, [&](const CTimer& timer) { return timer.window == window; });
}

std::uint32_t CSdlTimerList::remaining(const CTimer& timer, std::uint32_t now) {
    // With an interval of 100 and a deadline of 1000, now = 950 leaves 50, while now = 1030 gives
    // 4294967266, which is above the interval and so counts as due.
    const std::uint32_t left = timer.due - now;
    // A deadline in the past shows as a huge unsigned distance.
    return left > timer.interval ? 0 : left;
}

std::optional<std::uint32_t> CSdlTimerList::timeToNextDue(std::uint32_t now) const {
    std::optional<std::uint32_t> best;
    for (const CTimer& timer : timers) {
        const std::uint32_t left = remaining(timer, now);
        if (!best || left < *best) {
            best = left;
        }
    }
    return best;
}

std::optional<CSdlTimerList::Tick> CSdlTimerList::takeDue(std::uint32_t now, WindowHandle filter) {
    CTimer* chosen = nullptr;
    std::uint32_t chosenLate = 0;
    for (CTimer& timer : timers) {
        if (filter != nullptr && timer.window != filter) {
            continue;
        }
        if (remaining(timer, now) != 0) {
            continue;
        }
        // The timer is known to be due here, so the difference is its true lateness, even over a
        // wrap: due 4294967290 and now 10 give 16. On a tie the timer earlier in the list wins.
        const std::uint32_t late = now - timer.due;
        if (chosen == nullptr || late > chosenLate) {
            chosen = &timer;
            chosenLate = late;
        }
    }
    if (chosen == nullptr) {
        return std::nullopt;
    }
    // The timer is scheduled again before its tick is handed out, and its procedure is not called
    // here, so a procedure run later may set or kill timers without disturbing the scan.
    chosen->due = now + chosen->interval;
    return Tick{chosen->window, chosen->id, chosen->procedure};
}

} // namespace platform::sdl
