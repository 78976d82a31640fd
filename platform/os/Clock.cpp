#include "platform/os/Clock.h"

#include <chrono>

namespace platform {

std::uint32_t tickCount() {
    // The steady clock counts from system start; keeping the low 32 bits of the
    // milliseconds gives the wrap.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<std::uint32_t>(ms);
}

} // namespace platform
