// The deadline list behind the timers of the window systems that keep their
// own, with a tick count the test chooses, so that the 32-bit wrap of the
// count can be crossed.

#include "platform/window/TimerList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using platform::CTimerList;
using platform::WindowHandle;

namespace {

WindowHandle const window = reinterpret_cast<WindowHandle>(std::uintptr_t{0x1000});

struct CWrapCase {
    std::uint32_t start;
};

class TimerList : public ::testing::TestWithParam<CWrapCase> {};

} // namespace

// The same timeline wherever the tick count stands, also across its wrap.
TEST_P(TimerList, TicksEveryIntervalAndAfterADelayOnlyOnce) {
    const std::uint32_t t0 = GetParam().start;
    CTimerList timers;
    timers.set(window, 128, 40, nullptr, t0);

    EXPECT_EQ(timers.timeToNextDue(t0), std::optional<std::uint32_t>(40));
    EXPECT_FALSE(timers.takeDue(t0 + 39));
    EXPECT_FALSE(timers.tickReady(t0 + 39));
    EXPECT_TRUE(timers.tickReady(t0 + 40));
    ASSERT_TRUE(timers.takeDue(t0 + 40));
    EXPECT_FALSE(timers.takeDue(t0 + 40)) << "one tick per deadline";
    EXPECT_EQ(timers.timeToNextDue(t0 + 50), std::optional<std::uint32_t>(30));

    // Held up for ten intervals: one tick, then the next a whole interval later.
    ASSERT_TRUE(timers.takeDue(t0 + 480));
    EXPECT_FALSE(timers.takeDue(t0 + 481));
    EXPECT_EQ(timers.timeToNextDue(t0 + 481), std::optional<std::uint32_t>(39));

    // Held up off the beat: the next deadline is counted from the late tick.
    ASSERT_TRUE(timers.takeDue(t0 + 1010));
    EXPECT_EQ(timers.timeToNextDue(t0 + 1010), std::optional<std::uint32_t>(40));
}

INSTANTIATE_TEST_SUITE_P(, TimerList,
                         ::testing::Values(CWrapCase{1000}, CWrapCase{0xFFFFFFFFu - 45},
                                           CWrapCase{0xFFFFFFFFu - 470}),
                         [](const ::testing::TestParamInfo<CWrapCase>& info) {
                             return info.param.start == 1000
                                        ? std::string("NoWrap")
                                        : "WrapAt" + std::to_string(0xFFFFFFFFu - info.param.start);
                         });

TEST(TimerListRules, TicksComeInTheOrderTheTimersWereSetAndAKilledOneNever) {
    CTimerList timers;
    timers.set(window, 1, 40, nullptr, 0);
    timers.set(window, 128, 100, nullptr, 0);
    timers.set(nullptr, 7, 30, nullptr, 0);
    EXPECT_TRUE(timers.kill(nullptr, 7));
    EXPECT_FALSE(timers.kill(nullptr, 7));

    timers.advance(200);
    timers.set(window, 128, 100, nullptr, 200); // set again: its pending tick stays, its place too
    const auto first = timers.takePending();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, 1u);
    const auto second = timers.takePending();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, 128u);
    EXPECT_FALSE(timers.takePending());

    timers.advance(260);
    ASSERT_TRUE(timers.tickReady(260)); // timer 1, due at 240
    EXPECT_TRUE(timers.kill(window, 1));
    EXPECT_FALSE(timers.takePending()) << "a killed timer's pending tick goes with it";

    timers.killAll(window);
    EXPECT_TRUE(timers.empty());
    EXPECT_FALSE(timers.timeToNextDue(1000));
}

// Intervals are clamped as the classic timers clamp them.
TEST(TimerListRules, IntervalsAreClampedToTheSystemsLimits) {
    struct CCase {
        std::uint32_t asked;
        std::uint32_t kept;
    };
    const CCase cases[] = {{0, 10}, {1, 10}, {10, 10}, {16, 16}, {0xFFFFFFFFu, 0x7FFFFFFFu}};
    for (const CCase& c : cases) {
        CTimerList timers;
        timers.set(window, 1, c.asked, nullptr, 0);
        EXPECT_EQ(timers.interval(window, 1), std::optional<std::uint32_t>(c.kept)) << c.asked;
    }
}
