#pragma once

#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

// The timers of the SDL window system: a list of deadlines that the message
// loop sleeps towards. A timer is periodic and has at most one pending tick:
// its tick is made when the message loop finds it due, and its next deadline
// is counted from then, so a loop that was held up gets one tick, not a burst.
namespace platform::sdl {

class CSdlTimerList {
public:
    // One tick handed to the message loop.
    struct Tick {
        WindowHandle window = nullptr;
        std::uintptr_t id = 0;
        TimerProc procedure = nullptr;
    };

    // Starts the timer (window, id), or restarts it with the new interval and
    // procedure when it exists; its first tick is due interval ms after now.
    void set(WindowHandle window, std::uintptr_t id, std::uint32_t intervalMs, TimerProc procedure,
             std::uint32_t now);
    // Stops the timer; false when there was none. A stopped timer ticks no more.
    bool kill(WindowHandle window, std::uintptr_t id);
    // Stops every timer of the window.
    void killAll(WindowHandle window);

    // Milliseconds from now to the earliest deadline (0 when one is due), or
    // nothing when no timer runs.
    std::optional<std::uint32_t> timeToNextDue(std::uint32_t now) const;
    // The tick of the timer that is most overdue, which is then scheduled
    // again; nothing when none is due. With filter set, only that window's
    // timers are looked at.
    std::optional<Tick> takeDue(std::uint32_t now, WindowHandle filter = nullptr);

    bool empty() const { return timers.empty(); }

private:
    struct CTimer {
        WindowHandle window;
        std::uintptr_t id;
        std::uint32_t interval;
        TimerProc procedure;
        std::uint32_t due; // tick count of the next deadline
    };

    // How long until the timer is due, 0 when it is; safe across a wrap of
    // the tick count because deadlines lie at most one interval ahead.
    static std::uint32_t remaining(const CTimer& timer, std::uint32_t now);

    std::vector<CTimer> timers;
};

} // namespace platform::sdl
