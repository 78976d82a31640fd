// Two monitors: the screen figures and the special places are those of the
// monitor that holds the window, and a saved place no monitor shows gives way
// to the primary monitor's centre.
#include <gmock/gmock.h>

#include "ShellFixture.h"

using namespace platform;

namespace {

// The headless 1024 x 768 primary monitor (30-pixel task bar at the bottom)
// and, to its right and 128 pixels higher, a 1280 x 1024 monitor with a
// 24-pixel panel at its top. Frame 4, caption 19, client 250 x 500.
headless::CHeadlessConfig twoMonitors() {
    headless::CHeadlessConfig config;
    config.monitors = {
        MonitorInfo{{0, 0, 1024, 768}, {0, 0, 1024, 738}},
        MonitorInfo{{1024, -128, 2304, 896}, {1024, -104, 2304, 896}},
    };
    return config;
}

class MonitorTest : public CShellTest {
protected:
    MonitorTest() : CShellTest(twoMonitors()) {}
};

TEST_F(MonitorTest, FiguresAndSpecialPlacesAreThoseOfTheWindowsMonitor) {
    ASSERT_TRUE(createWindow());
    EXPECT_EQ(window->getScreenWidth(), 1024);
    EXPECT_EQ(window->getTaskbarHeight(), 30);

    window->setWindowPosition(1500, 100);
    EXPECT_EQ(window->getScreenWidth(), 1280);
    EXPECT_EQ(window->getScreenHeight(), 1024);
    EXPECT_EQ(window->getTaskbarHeight(), 24);
    EXPECT_TRUE(window->isTaskbarAtTop());

    struct CCase {
        std::int32_t x, y;
        Point expected;
    };
    // x: 1024 + (1280 - 8 - 250) / 2 and 1024 + 1280 - 258; y from the panel's
    // lower edge at -104: (1024 - 8 - 500 - 24 - 19) / 2 and its whole.
    for (const CCase c : {CCase{-8888, -8888, {1535, 132}}, CCase{-9999, -9999, {2046, 369}},
                          CCase{-7777, -7777, {1024, -104}}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        window->setWindowPosition(c.x, c.y);
        const Rect outer = ws.getWindowRect(handle());
        EXPECT_EQ((Point{outer.left, outer.top}), c.expected);
    }
}

struct CSavedPlaceCase {
    const char* name;
    Point saved;
    Point expected;
};

class MonitorSavedPlaceTest : public CShellTest, public ::testing::WithParamInterface<CSavedPlaceCase> {
protected:
    MonitorSavedPlaceTest() : CShellTest(twoMonitors()) {}
};

TEST_P(MonitorSavedPlaceTest, ASavedPlaceNoMonitorShowsBecomesThePrimaryMonitorsCentre) {
    const CSavedPlaceCase& c = GetParam();
    listener.onInit = [&](CAppWindow*, CWindowSettings* s) {
        s->setSize(250, 500);
        s->setPosition(c.saved.x, c.saved.y);
    };
    ASSERT_TRUE(createWindow());
    const Rect outer = ws.getWindowRect(handle());
    EXPECT_EQ((Point{outer.left, outer.top}), c.expected);
}

constexpr Point PrimaryCentre{383, 105};

INSTANTIATE_TEST_SUITE_P(
    TwoMonitors, MonitorSavedPlaceTest,
    ::testing::Values(CSavedPlaceCase{"OnTheSecondMonitor", {1500, 100}, {1500, 100}},
                      CSavedPlaceCase{"RightOfBoth", {3000, 100}, PrimaryCentre},
                      CSavedPlaceCase{"TwentyFourOf258Across", {2280, 100}, PrimaryCentre},
                      CSavedPlaceCase{"MoreThanAThirdAcross", {-150, 100}, {-150, 100}},
                      CSavedPlaceCase{"LessThanAThirdAcross", {-200, 100}, PrimaryCentre},
                      // The window is 258 wide: 86 columns are a third, 85 are less.
                      CSavedPlaceCase{"ExactlyAThirdAcross", {-172, 100}, {-172, 100}},
                      CSavedPlaceCase{"OneColumnLessThanAThird", {-173, 100}, PrimaryCentre},
                      CSavedPlaceCase{"ExactlyAThirdOnTheSecondMonitor", {2218, 100}, {2218, 100}},
                      // The caption is 19 rows high.
                      CSavedPlaceCase{"ExactlyTheCaptionsRows", {500, 749}, {500, 749}},
                      CSavedPlaceCase{"OneRowLessThanTheCaption", {500, 750}, PrimaryCentre},
                      CSavedPlaceCase{"MoreRowsThanTheCaption", {500, 740}, {500, 740}},
                      CSavedPlaceCase{"FewerRowsThanTheCaption", {500, 760}, PrimaryCentre},
                      CSavedPlaceCase{"BelowBoth", {2000, 1500}, PrimaryCentre}),
    [](const ::testing::TestParamInfo<CSavedPlaceCase>& info) { return std::string(info.param.name); });

} // namespace
