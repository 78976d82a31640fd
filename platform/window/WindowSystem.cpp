#include "platform/window/WindowSystem.h"

#include <atomic>
#include <cassert>

namespace platform {

namespace {
std::atomic<CWindowSystem*> current{nullptr};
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
