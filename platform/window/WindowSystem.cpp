/*
 * Holds the process-wide pointer to the installed window system, and works out monitor and frame
 * answers from the backend's other virtual calls.
 */
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace platform {

namespace {
// Atomic because postMessage may be called from any thread, which may read this pointer through
// windowSystem().
std::atomic<CWindowSystem*> current{nullptr};
}

std::vector<MonitorInfo> CWindowSystem::monitors() {
    const Rect screen{0, 0, systemMetric(SystemMetric::ScreenWidth),
                      systemMetric(SystemMetric::ScreenHeight)};
    return {MonitorInfo{screen, getWorkArea()}};
}

MonitorInfo CWindowSystem::monitorFromWindow(WindowHandle window) {
    const std::vector<MonitorInfo> all = monitors();
    if (all.empty()) {
        return {};
    }
    const MonitorInfo* best = &all.front();
    if (window != nullptr) {
        const Rect outer = getWindowRect(window);
        std::int64_t bestArea = 0;
        for (const MonitorInfo& candidate : all) {
            const std::int64_t area = overlapArea(outer, candidate.monitor);
            // Only a strictly larger overlap wins, so a tie keeps the earlier monitor and no
            // overlap keeps the first: areas 300, 500, 500 pick the second.
            if (area > bestArea) {
                bestArea = area;
                best = &candidate;
            }
        }
    }
    return *best;
}

Rect CWindowSystem::getFrameExtents(WindowHandle window) {
    // Growing an empty rectangle at the origin leaves the frame depths as its edges, left and top
    // negative: (-8, -31, 8, 8) becomes (8, 31, 8, 8).
    const Rect grown = adjustWindowRect(Rect{}, getWindowStyle(window), false, getWindowExStyle(window));
    return Rect{-grown.left, -grown.top, grown.right, grown.bottom};
}

CWindowSystem& windowSystem() {
    CWindowSystem* system = current.load();
    assert(system != nullptr && "no window system installed");
    return *system;
}

bool hasWindowSystem() {
    return current.load() != nullptr;
}

CWindowSystem* setWindowSystem(CWindowSystem* system) {
    return current.exchange(system);
}

} // namespace platform
