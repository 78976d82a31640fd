#pragma once

#include <cstdint>

// The millisecond tick count.
namespace platform {

// Milliseconds since the system started, from a clock that never goes back.
// 32 bits wide: it wraps to 0 after about 49.7 days, so compare two readings by
// their unsigned difference, later - earlier, which stays right across a wrap.
std::uint32_t tickCount();

} // namespace platform
