#include "platform/os/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

using platform::tickCount;

TEST(ClockTickCount, NeverGoesBackBetweenReadings) {
    std::uint32_t previous = tickCount();
    for (int i = 0; i < 100000; ++i) {
        const std::uint32_t now = tickCount();
        // The unsigned difference is small for a clock that only moves forward
        // (and stays small across a wrap); a step back would make it huge.
        ASSERT_LT(now - previous, 1000u) << "reading " << i;
        previous = now;
    }
}

TEST(ClockTickCount, AdvancesInMilliseconds) {
    const std::uint32_t before = tickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    const std::uint32_t elapsed = tickCount() - before;
    EXPECT_GE(elapsed, 120u);
    EXPECT_LT(elapsed, 5000u); // not microseconds or nanoseconds
}

} // namespace
