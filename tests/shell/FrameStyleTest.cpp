#include <gmock/gmock.h>

#include "ShellFixture.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

// A normal frame at (100, 100) around a 250 x 500 client area at (104, 123).
class FrameStyleTest : public CShellTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(createWindow());
        ASSERT_EQ(clientOrigin(), (Point{104, 123}));
        ws.clearCalls();
    }
};

TEST_F(FrameStyleTest, NoFrameKeepsTheClientAreaInPlace) {
    window->setFrameStyle(CAppWindow::FrameNone);
    EXPECT_EQ(ws.getWindowRect(handle()), (Rect{104, 123, 354, 623}));
    EXPECT_EQ(window->settings.windowX, 104);
    EXPECT_EQ(window->settings.windowY, 123);
    EXPECT_EQ(ws.getWindowStyle(handle()), 0x10080000u);
    EXPECT_THAT(
        ws.callTexts({"setWindowRegion", "setWindowStyle", "setWindowExStyle", "setWindowPos", "showWindow"}),
        ElementsAre("setWindowRegion(empty, 1)", "setWindowStyle(0x10080000)", "setWindowExStyle(0x00000000)",
                    "setWindowPos(104, 123, 250, 500, 0x00000024)", "setWindowRegion(none, 1)"));
    EXPECT_TRUE(ws.isVisible(handle()));
    EXPECT_EQ(ws.windowRegion(handle()), std::nullopt);
}

TEST_F(FrameStyleTest, CyclingGoesThroughAllThreeWithTheClientAreaStill) {
    const std::uint32_t styles[] = {0x100C0000u, 0x10080000u, 0x00CF0000u};
    const std::int32_t frames[] = {1, 2, 0};
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) {
            window->cycleFrameStyle();
            SCOPED_TRACE(frames[i]);
            EXPECT_EQ(window->getFrameStyle(), frames[i]);
            EXPECT_EQ(ws.getWindowStyle(handle()) & ~WS_VISIBLE, styles[i] & ~WS_VISIBLE);
            EXPECT_TRUE(ws.isVisible(handle()));
            EXPECT_EQ(clientOrigin(), (Point{104, 123}));
            EXPECT_EQ(ws.getClientRect(handle()), (Rect{0, 0, 250, 500}));
        }
    }
    EXPECT_EQ(ws.getWindowRect(handle()), (Rect{100, 100, 358, 627}));
}

TEST_F(FrameStyleTest, TheNextSizeMessageRefreshesTheFrameMetrics) {
    window->setFrameStyle(CAppWindow::FrameBorder);
    EXPECT_EQ(window->getFrameWidth(), 4);
    EXPECT_EQ(window->getCaptionHeight(), 0);
    ws.clearCalls();
    window->setClientSize(300, 600);
    EXPECT_THAT(ws.callTexts({"setWindowPos"}), ElementsAre("setWindowPos(0, 0, 308, 608, 0x00000026)"));
    EXPECT_EQ(ws.getClientRect(handle()), (Rect{0, 0, 300, 600}));
}

TEST_F(FrameStyleTest, AStyleOutsideTheThreeKeepsTheWindowStyleAndCountsAsNoFrame) {
    window->setFrameStyle(7);
    EXPECT_EQ(window->getFrameStyle(), 7);
    EXPECT_EQ(ws.getWindowStyle(handle()) & ~WS_VISIBLE, WS_OVERLAPPEDWINDOW);
    // The window's outer size becomes the stored client size.
    EXPECT_EQ(ws.getWindowRect(handle()), (Rect{104, 123, 354, 623}));
    EXPECT_TRUE(ws.callTexts({"showWindow"}).empty());

    window->cycleFrameStyle();
    EXPECT_EQ(window->getFrameStyle(), CAppWindow::FrameNormal);
    EXPECT_EQ(ws.getWindowStyle(handle()) & ~WS_VISIBLE, WS_OVERLAPPEDWINDOW);
    EXPECT_TRUE(ws.isVisible(handle()));
}

// Translucency while the window has no keyboard focus.
TEST_F(FrameStyleTest, LosingTheFocusMakesTheWindowTranslucentAndRegainingItOpaque) {
    ASSERT_EQ(ws.focus(), handle());
    ws.setFocus(nullptr);
    EXPECT_EQ(ws.opacity(handle()), 180);
    EXPECT_EQ(window->mouseEnabled, 0);
    ws.setFocus(handle());
    EXPECT_EQ(ws.opacity(handle()), 255);
    EXPECT_EQ(ws.getWindowExStyle(handle()) & WS_EX_LAYERED, 0u);
    // Layered before the alpha when the focus goes; full alpha before unlayering when it comes back.
    EXPECT_THAT(ws.callTexts({"setWindowExStyle", "setLayeredAttributes"}),
                ElementsAre("setWindowExStyle(0x00080000)", "setLayeredAttributes(0, 180, 2)",
                            "setLayeredAttributes(0, 255, 2)", "setWindowExStyle(0x00000000)"));
    EXPECT_EQ(window->exStyle, 0u);
}

TEST_F(FrameStyleTest, WithoutInactiveTranslucencyFocusOnlyDisablesTheMouse) {
    window->setInactiveTranslucency(0);
    ws.setFocus(nullptr);
    ws.setFocus(handle());
    EXPECT_TRUE(ws.callTexts({"setWindowExStyle", "setLayeredAttributes"}).empty());
    EXPECT_EQ(window->mouseEnabled, 0);
}

class FrameStyleOpaqueOnlyTest : public CShellTest {
protected:
    FrameStyleOpaqueOnlyTest()
        : CShellTest([] {
              headless::CHeadlessConfig config;
              config.layeredSupported = false;
              return config;
          }()) {}
};

TEST_F(FrameStyleOpaqueOnlyTest, WithoutOpacitySupportTheWindowStaysOpaque) {
    ASSERT_TRUE(createWindow());
    ws.clearCalls();
    ws.setFocus(nullptr);
    EXPECT_TRUE(ws.callTexts({"setWindowExStyle", "setLayeredAttributes"}).empty());
    EXPECT_EQ(window->mouseEnabled, 0);
}

} // namespace
