/*
 * Checks how the application window turns requested places and sizes into real ones, and how it
 * keeps its stored figures in step with the window system. A test usually creates the window on
 * the fixture's headless screen, then either calls a setter or injects what a user or window
 * manager would send. It then compares three views of the result: the stored settings, the
 * rectangle the window system holds, and the events the listener recorded. Events gathered during
 * creation are cleared first wherever the test compares the whole list.
 */
#include <gmock/gmock.h>

#include "ShellFixture.h"
#include "platform/os/DebugOutput.h"

using namespace platform;
using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// A 1024 x 768 screen, 30-pixel task bar, frame 4, caption 19, client 250 x 500.
struct CPositionCase {
    // Becomes the suffix of the generated test's name, so it has to be unique in the list and made
    // of letters, digits or underscores only.
    const char* name;
    bool taskbarAtTop;
    // Requested coordinates. -7777, -8888 and -9999 are resolved against the work area; other
    // values, negative ones included, are taken as they are.
    std::int32_t x, y;
    Point expected;
};

// The task bar's side is part of the case because the screen has to be configured in the
// constructor, before any window exists on it.
class GeometryPositionTest : public CShellTest, public ::testing::WithParamInterface<CPositionCase> {
protected:
    GeometryPositionTest()
        : CShellTest(headless::CHeadlessConfig::withTaskbar(30, GetParam().taskbarAtTop)) {}
};

TEST_P(GeometryPositionTest, SpecialCoordinatesAreResolved) {
    // Both the stored setting and the real outer corner are compared, so a special value that was
    // resolved for only one of them fails. For the centre, x is (1024 - 8 - 250) / 2 = 383 and y
    // is (768 - 30 - 8 - 19 - 500) / 2 = 105; a bar at the top adds its 30 to y.
    const CPositionCase& c = GetParam();
    ASSERT_TRUE(createWindow());
    window->setWindowPosition(c.x, c.y);
    EXPECT_EQ(window->settings.windowX, c.expected.x);
    EXPECT_EQ(window->settings.windowY, c.expected.y);
    const Rect outer = ws.getWindowRect(handle());
    EXPECT_EQ((Point{outer.left, outer.top}), c.expected);
}

// The far corner is the whole remainder where the centre is half of it: 766 and 211. Only the
// special y values shift by 30 when the bar is at the top; the plain y of 700 does not.
INSTANTIATE_TEST_SUITE_P(
    Screen, GeometryPositionTest,
    ::testing::Values(CPositionCase{"CentreTaskbarBottom", false, -8888, -8888, {383, 105}},
                      CPositionCase{"CentreTaskbarTop", true, -8888, -8888, {383, 135}},
                      CPositionCase{"FarTaskbarBottom", false, -9999, -9999, {766, 211}},
                      CPositionCase{"FarTaskbarTop", true, -9999, -9999, {766, 241}},
                      CPositionCase{"TopTaskbarBottom", false, 100, -7777, {100, 0}},
                      CPositionCase{"TopTaskbarTop", true, 100, -7777, {100, 30}},
                      // An x of -7777 is the left edge of the work area.
                      CPositionCase{"TopAsX", false, -7777, 50, {0, 50}},
                      CPositionCase{"Plain", true, -20, 700, {-20, 700}}),
    [](const ::testing::TestParamInfo<CPositionCase>& info) { return std::string(info.param.name); });

using GeometryTest = CShellTest;

// The outer window is 258 x 527, so a corner at (766, 211) ends at 1024 and at 738, which is 768
// less the 30 of the bar.
TEST_F(GeometryTest, FarCornerPutsTheBottomEdgeOnTheTaskbar) {
    ASSERT_TRUE(createWindow());
    window->setWindowPosition(-9999, -9999);
    const Rect outer = ws.getWindowRect(handle());
    EXPECT_EQ(outer.right, 1024);
    EXPECT_EQ(outer.bottom, 738);
}

TEST_F(GeometryTest, CentringTruncatesTowardsZero) {
    ASSERT_TRUE(createWindow());
    // A client wider than the screen makes the remainder negative: 1024 - 8 - 1101 = -85. Halved,
    // that is -42 with C++ integer division, where rounding down would give -43.
    window->setClientSize(1101, 500);
    window->setWindowPosition(-8888, 0);
    EXPECT_EQ(window->settings.windowX, -42);
}

TEST_F(GeometryTest, LeftOfAWorkAreaWithTheTaskbarAtTheLeft) {
    // Same screen, a task bar 60 wide on the left: y of -7777 stays 0, x goes past the bar.
    headless::CHeadlessConfig config;
    config.workArea = {60, 0, 1024, 768};
    headless::CHeadlessWindowSystem leftBar(config);
    // Makes the second window system the current one while this test runs. The window is declared
    // after it and so destroyed first, while its system still exists.
    CWindowSystemScope scope2(leftBar);
    CRecordingListener other;
    // Only the size is set, so the checks below show where the default position ends up.
    other.onInit = [](CAppWindow*, CWindowSettings* s) { s->setSize(250, 500); };
    CProbeWindow w(&other);
    ASSERT_TRUE(w.create(nullptr, SW_SHOW));
    EXPECT_EQ(w.settings.windowX, 60);
    EXPECT_EQ(w.settings.windowY, 0);
    // The work area is as high as the screen, so a bar at the side counts as no height.
    EXPECT_EQ(w.getTaskbarHeight(), 0);
    w.close();
}

TEST_F(GeometryTest, MetricsOfTheScreenAndTaskbar) {
    ASSERT_TRUE(createWindow());
    EXPECT_EQ(window->getScreenWidth(), 1024);
    EXPECT_EQ(window->getScreenHeight(), 768);
    EXPECT_EQ(window->getTaskbarHeight(), 30);
    EXPECT_FALSE(window->isTaskbarAtTop());
}

TEST_F(GeometryTest, ClientSizeGrowsTheWindowAroundIt) {
    ASSERT_TRUE(createWindow());
    ws.clearCalls();
    listener.events.clear();
    window->setClientSize(300, 600);
    // The outer size is the client plus 8 across and 27 down. The flags are no move, no z-order
    // change and frame changed, which is why the zero position has no effect.
    EXPECT_THAT(ws.callTexts({"setWindowPos"}), ElementsAre("setWindowPos(0, 0, 308, 627, 0x00000026)"));
    // The size message came back before the call returned.
    EXPECT_THAT(listener.events, ElementsAre("onSize 300 600"));
    EXPECT_EQ(window->getClientSize(), (Size{300, 600}));
    // The back bitmap has to follow the client width, or drawing would go to a surface of the old
    // size.
    EXPECT_EQ(window->backBitmap->width(), 300);
    EXPECT_EQ(ws.getClientRect(handle()), (Rect{0, 0, 300, 600}));
}

TEST_F(GeometryTest, ReadingThePositionStoresTheWindowsCorner) {
    ASSERT_TRUE(createWindow());
    ws.userMove(handle(), {321, 77});
    // The read is checked first and the settings after it, since the call also refreshes them.
    EXPECT_EQ(window->getWindowPosition(), (Point{321, 77}));
    EXPECT_EQ(window->settings.windowX, 321);
    EXPECT_EQ(window->settings.windowY, 77);
}

TEST_F(GeometryTest, TheStoredPositionFollowsMovesByTheWindowManager) {
    ASSERT_TRUE(createWindow());
    // Unlike the test above, nothing asks for the position here: the move alone has to update the
    // settings.
    ws.userMove(handle(), {321, 77});
    EXPECT_EQ(window->settings.windowX, 321);
    EXPECT_EQ(window->settings.windowY, 77);
    // A drag after such a move starts from where the window really is.
    ws.setKeyDown(VK_CONTROL, true);
    ws.sendMouse(handle(), WM_LBUTTONDOWN, {10, 10});
    // The pointer goes 2 right and 3 down from where it was pressed, so the window goes from (321,
    // 77) to (323, 80).
    ws.sendMouse(handle(), WM_MOUSEMOVE, {12, 13});
    EXPECT_EQ(ws.getWindowRect(handle()).left, 323);
    EXPECT_EQ(ws.getWindowRect(handle()).top, 80);
}

TEST_F(GeometryTest, MinimisingDoesNotMoveTheStoredPosition) {
    ASSERT_TRUE(createWindow());
    CDebugCapture debug;
    ws.userSysCommand(handle(), SC_MINIMIZE);
    // A minimised window is reported at (-32000, -32000). Storing that would lose the place to
    // restore to, so the settings must keep (100, 100).
    ws.sendMessage(handle(), WM_MOVE, 0, makeLParam(-32000, -32000));
    EXPECT_EQ(window->settings.windowX, 100);
    EXPECT_EQ(window->settings.windowY, 100);
}

TEST_F(GeometryTest, SizeMessageTakesBothHalvesUnsigned) {
    ASSERT_TRUE(createWindow());
    listener.events.clear();
    const int draws = listener.drawCount;
    // 33000 does not fit a signed 16-bit half and would come out as -32536 if it were read that
    // way.
    window->handleMessage(handle(), WM_SIZE, SIZE_RESTORED, makeLParam(33000, 20));
    EXPECT_THAT(listener.events, ElementsAre("onSize 33000 20"));
    EXPECT_EQ(window->getClientSize(), (Size{33000, 20}));
    // One frame from the size change, one more from the size message itself.
    EXPECT_EQ(listener.drawCount, draws + 2);
}

TEST_F(GeometryTest, SizingLeavesAFittingRectangleAlone) {
    ASSERT_TRUE(createWindow());
    listener.events.clear();
    const Rect proposed{100, 100, 100 + 308, 100 + 627};
    // Taking off 8 and 27 gives the 300 x 600 client that the layout call sees. The listener
    // changes nothing, so the same rectangle has to come back.
    EXPECT_EQ(ws.userSizing(handle(), WMSZ_BOTTOMRIGHT, proposed), proposed);
    EXPECT_THAT(listener.events, Contains("layout 8 100 100 300 600"));
    EXPECT_EQ(window->getClientSize(), (Size{300, 600}));
}

TEST_F(GeometryTest, SizingTakesTheApplicationsSnappedRectangle) {
    ASSERT_TRUE(createWindow());
    listener.onLayout = [](CAppWindow*, Point* topLeft, Size* client) {
        // Integer division snaps the width down to a multiple of 25: 290 / 25 * 25 = 275. The
        // height then follows as 550.
        client->width = client->width / 25 * 25;
        client->height = client->width * 2;
        topLeft->x -= 1;
    };
    const int draws = listener.drawCount;
    const Rect result = ws.userSizing(handle(), WMSZ_RIGHT, Rect{100, 100, 100 + 8 + 290, 100 + 527});
    // The frame is added back around the snapped client, starting from the corner the listener
    // moved to x = 99. Right is 99 + 275 + 8 = 382 and bottom is 100 + 550 + 27 = 677.
    EXPECT_EQ(result, (Rect{99, 100, 99 + 275 + 8, 100 + 550 + 27}));
    EXPECT_EQ(window->getClientSize(), (Size{275, 550}));
    EXPECT_EQ(window->backBitmap->width(), 275);
    EXPECT_EQ(window->backBitmap->height(), 550);
    EXPECT_GT(listener.drawCount, draws);
}

TEST_F(GeometryTest, MinMaxLimitsGoThroughTheApplication) {
    ASSERT_TRUE(createWindow());
    // The listener changes just the minimum track size and the width of the maximum size, so the
    // other values show whether they pass through unchanged.
    listener.onLimits = [](Point* maxSize, Point*, Point* minTrack, Point*) {
        *minTrack = {120, 200};
        maxSize->x = 500;
    };
    MinMaxInfo info{};
    // Marker values: this field is not offered to the listener and has to survive the message.
    info.reserved = {7, 8};
    info.maxSize = {1000, 700};
    info.maxPosition = {-4, -4};
    info.maxTrackSize = {1100, 800};
    ws.sendMessage(handle(), WM_GETMINMAXINFO, 0, lParamFromPointer(&info));
    EXPECT_EQ(info.reserved, (Point{7, 8}));
    EXPECT_EQ(info.maxSize, (Point{500, 700}));
    EXPECT_EQ(info.maxPosition, (Point{-4, -4}));
    EXPECT_EQ(info.minTrackSize, (Point{120, 200}));
    EXPECT_EQ(info.maxTrackSize, (Point{1100, 800}));
}

TEST_F(GeometryTest, AWindowThatIsNotResizableHasNoSizingBorder) {
    listener.onInit = [](CAppWindow*, CWindowSettings* s) {
        s->setSize(250, 500);
        s->setPosition(100, 100);
        s->setResizable(false);
    };
    ASSERT_TRUE(createWindow());
    EXPECT_EQ(ws.getWindowStyle(handle()) & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
    EXPECT_EQ(ws.getClientRect(handle()), (Rect{0, 0, 250, 500}));
    EXPECT_EQ(window->getFrameWidth(), 3); // a fixed frame
    // Cycling the frame rewrites the style, so this checks that the sizing border does not come
    // back and that the client keeps its size.
    window->cycleFrameStyle();
    EXPECT_EQ(ws.getWindowStyle(handle()) & WS_THICKFRAME, 0u);
    EXPECT_EQ(ws.getClientRect(handle()), (Rect{0, 0, 250, 500}));
}

} // namespace
