/*
 * Holds the installed window system in one atomic pointer and never deletes it; setWindowSystem()
 * hands back the previous one and must run before windowSystem().
 */
#include "platform/WindowSystem.h"

#include <atomic>
#include <cassert>

namespace platform {

namespace {
std::atomic<CWindowSystem*> current{nullptr};
}

Rect CWindowSystem::getFrameExtents(WindowHandle window) {
    const Rect grown = adjustWindowRect(Rect{}, getWindowStyle(window), false, getWindowExStyle(window));
    // Left and top grow outwards from zero, so they are negated into widths: {-8, -31, 8, 8} gives
    // {8, 31, 8, 8}.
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
