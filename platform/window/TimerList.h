#pragma once

#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

// The timers of a window system that has none of its own: a list of deadlines
// on a millisecond tick count that may wrap. A timer is periodic and has at
// most one pending tick: when the list finds the count past its deadline, the
// tick becomes pending and the next deadline is counted from then, so a loop
// that was held up gets one tick, not a burst, and the next one a whole
// interval later. Pending ticks are handed out in the order the timers were
// first set.
namespace platform {

class CTimerList {
public:
    // Intervals are kept between these, as the classic timers clamp them.
    static constexpr std::uint32_t MinimumIntervalMs = 10;
    static constexpr std::uint32_t MaximumIntervalMs = 0x7FFFFFFF;

    // One tick handed to the message loop.
    struct CTick {
        WindowHandle window = nullptr;
        std::uintptr_t id = 0;
        TimerProc procedure = nullptr;
    };

    // Starts the timer (window, id), or restarts it with the new interval and
    // procedure when it exists, keeping its pending tick; the next deadline is
    // one interval after now.
    void set(WindowHandle window, std::uintptr_t id, std::uint32_t intervalMs, TimerProc procedure,
             std::uint32_t now);
    // Stops the timer and drops its pending tick; false when there was none.
    bool kill(WindowHandle window, std::uintptr_t id);
    // Stops every timer of the window.
    void killAll(WindowHandle window);

    // Makes the ticks of the timers whose deadline has come by now pending.
    void advance(std::uint32_t now);
    // The first pending tick, which is then no longer pending.
    std::optional<CTick> takePending();
    // advance, then takePending.
    std::optional<CTick> takeDue(std::uint32_t now);
    // Milliseconds from now to the earliest deadline (0 when one has passed),
    // or nothing when no timer runs.
    std::optional<std::uint32_t> timeToNextDue(std::uint32_t now) const;
    // Whether a tick is pending or would be made pending by advance(now).
    bool tickReady(std::uint32_t now) const;

    bool empty() const { return timers.empty(); }
    // The interval of the timer (window, id), or nothing when it does not run.
    std::optional<std::uint32_t> interval(WindowHandle window, std::uintptr_t id) const;

private:
    struct CTimer {
        WindowHandle window;
        std::uintptr_t id;
        std::uint32_t interval;
        TimerProc procedure;
        std::uint32_t due; // tick count of the next deadline
        bool pending;
    };

    // How long until the timer is due, 0 when it is; safe across a wrap of
    // the tick count because deadlines lie at most one interval ahead.
    static std::uint32_t remaining(const CTimer& timer, std::uint32_t now);

    std::vector<CTimer> timers; // in the order they were first set
};

} // namespace platform
