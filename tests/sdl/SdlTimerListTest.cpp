// The deadline list behind the SDL window system's timers, with a tick count
// the test chooses, so that the 32-bit wrap of the count can be crossed.

#include "platform/sdl/SdlTimerList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using platform::WindowHandle;
using platform::sdl::CSdlTimerList;

namespace {

WindowHandle const window = reinterpret_cast<WindowHandle>(std::uintptr_t{0x1000});

struct CWrapCase {
    std::uint32_t start;
};

class SdlTimerList : public ::testing::TestWithParam<CWrapCase> {};

} // namespace

// The same timeline wherever the tick count stands, also across its wrap.
TEST_P(SdlTimerList, TicksEveryIntervalAndAfterADelayOnlyOnce) {
    const std::uint32_t t0 = GetParam().start;
    CSdlTimerList timers;
    timers.set(window, 128, 40, nullptr, t0);

    EXPECT_EQ(timers.timeToNextDue(t0), std::optional<std::uint32_t>(40));
    EXPECT_FALSE(timers.takeDue(t0 + 39));
    ASSERT_TRUE(timers.takeDue(t0 + 40));
    EXPECT_FALSE(timers.takeDue(t0 + 40)) << "one tick per deadline";
    EXPECT_EQ(timers.timeToNextDue(t0 + 50), std::optional<std::uint32_t>(30));

    // Held up for ten intervals: one tick, then the next a whole interval later.
    ASSERT_TRUE(timers.takeDue(t0 + 480));
    EXPECT_FALSE(timers.takeDue(t0 + 481));
    EXPECT_EQ(timers.timeToNextDue(t0 + 481), std::optional<std::uint32_t>(39));
}

INSTANTIATE_TEST_SUITE_P(, SdlTimerList,
                         ::testing::Values(CWrapCase{1000}, CWrapCase{0xFFFFFFFFu - 45},
                                           CWrapCase{0xFFFFFFFFu - 470}),
                         [](const ::testing::TestParamInfo<CWrapCase>& info) {
                             return info.param.start == 1000
                                        ? std::string("NoWrap")
                                        : "WrapAt" + std::to_string(0xFFFFFFFFu - info.param.start);
                         });

TEST(SdlTimerListRules, TheMostOverdueTimerTicksFirstAndAKilledOneNever) {
    CSdlTimerList timers;
    timers.set(window, 1, 40, nullptr, 0);
    timers.set(window, 128, 100, nullptr, 0);
    timers.set(nullptr, 7, 30, nullptr, 0);
    EXPECT_TRUE(timers.kill(nullptr, 7));
    EXPECT_FALSE(timers.kill(nullptr, 7));

    const auto first = timers.takeDue(200);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, 1u); // due at 40, later than 128's 100
    const auto second = timers.takeDue(200);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, 128u);
    EXPECT_FALSE(timers.takeDue(200));

    timers.killAll(window);
    EXPECT_TRUE(timers.empty());
    EXPECT_FALSE(timers.timeToNextDue(1000));
}
