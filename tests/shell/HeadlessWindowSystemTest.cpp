// The headless window system's own rules, which the shell tests rely on:
// timers as the classic window system has them, the queue's order, and the
// size and move messages of placement.
#include <gmock/gmock.h>

#include <thread>

#include "platform/headless/HeadlessWindowSystem.h"

using namespace platform;
using namespace platform::headless;
using ::testing::ElementsAre;

namespace {

struct CSeen {
    std::uint32_t message;
    WParam wParam;
    LParam lParam;
};
// Global because the window procedure is a plain function pointer with no room for a test object.
// SetUp empties both lists so that one test does not see another's messages.
std::vector<CSeen> seen;
std::vector<std::uintptr_t> callbackTicks;

LResult recordingProc(WindowHandle, std::uint32_t message, WParam wParam, LParam lParam) {
    seen.push_back({message, wParam, lParam});
    // WM_NCCREATE needs a non-zero answer, since zero refuses the window and creation fails.
    return message == WM_NCCREATE ? 1 : 0;
}

void timerCallback(WindowHandle, std::uint32_t, std::uintptr_t id, std::uint32_t) {
    callbackTicks.push_back(id);
}

class HeadlessWindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        callbackTicks.clear();
        WindowClass cls;
        cls.className = "test";
        cls.procedure = &recordingProc;
        ASSERT_TRUE(ws.registerClass(cls));
        // The outer size of 258 x 527 leaves a 250 x 500 client inside a 4-pixel frame and a
        // 19-pixel caption.
        window =
            ws.createWindow(0, "test", "t", WS_OVERLAPPEDWINDOW, 10, 10, 258, 527, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // Drops the messages sent during creation, so tests can count from zero.
        seen.clear();
    }
    // Returns the wParam of each matching message: the timer's id for WM_TIMER, the kind of size
    // change for WM_SIZE. The size of the result is the number of messages.
    std::vector<std::uint32_t> messages(std::uint32_t which) const {
        std::vector<std::uint32_t> found;
        for (const CSeen& s : seen) {
            if (s.message == which) {
                found.push_back(static_cast<std::uint32_t>(s.wParam));
            }
        }
        return found;
    }

    CHeadlessWindowSystem ws;
    WindowHandle window = nullptr;
};

TEST_F(HeadlessWindowSystemTest, TimersArePeriodic) {
    ws.setTimer(window, 5, 40, nullptr);
    // 200 / 40 gives five ticks, so the one due exactly at the end of the run is included.
    ws.runFor(200);
    EXPECT_EQ(messages(WM_TIMER).size(), 5u);
}

TEST_F(HeadlessWindowSystemTest, ATimerHasAtMostOnePendingTick) {
    ws.setTimer(window, 5, 40, nullptr);
    // 25 periods pass before anything is pumped, yet they merge into a single tick; missed ticks
    // are not made up.
    ws.advanceClock(1000);
    EXPECT_EQ(ws.pumpMessages(), 1);
    EXPECT_THAT(messages(WM_TIMER), ElementsAre(5u));
}

TEST_F(HeadlessWindowSystemTest, AKilledTimerDeliversNothingMore) {
    ws.setTimer(window, 5, 40, nullptr);
    ws.advanceClock(100); // a tick is pending
    // Killing the timer also withdraws the tick that is already due. The second kill below returns
    // false because the id is gone.
    EXPECT_TRUE(ws.killTimer(window, 5));
    ws.runFor(500);
    EXPECT_TRUE(messages(WM_TIMER).empty());
    EXPECT_FALSE(ws.killTimer(window, 5));
}

TEST_F(HeadlessWindowSystemTest, ACallbackTimerIsCalledFromDispatch) {
    ws.setTimer(window, 1, 40, &timerCallback);
    ws.advanceClock(40);
    Message m;
    ASSERT_TRUE(ws.getMessage(m));
    EXPECT_EQ(m.message, WM_TIMER);
    // Fetching the message does not run the callback; that is left to dispatch, so a loop that
    // skips dispatch would silence such timers.
    EXPECT_TRUE(callbackTicks.empty());
    ws.dispatchMessage(m);
    EXPECT_THAT(callbackTicks, ElementsAre(1u));
    EXPECT_TRUE(messages(WM_TIMER).empty()); // not the window procedure
}

TEST_F(HeadlessWindowSystemTest, PostedMessagesComeBeforeTimerTicksAndQuitAfterThem) {
    ws.setTimer(window, 5, 40, nullptr);
    ws.advanceClock(40);
    // Quit is requested before the message is posted and the tick is already due, yet the order
    // out is posted message, quit, tick.
    ws.postQuitMessage(3);
    ws.postMessage(window, WM_USER, 1, 0);
    Message m;
    ASSERT_TRUE(ws.getMessage(m));
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_FALSE(ws.getMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    // The quit is consumed by the call that returned false, so the queue can be read again
    // afterwards.
    ASSERT_TRUE(ws.getMessage(m));
    EXPECT_EQ(m.message, WM_TIMER);
}

TEST_F(HeadlessWindowSystemTest, GetMessageWaitsForTheNextTimerOnTheVirtualClock) {
    ws.setTimer(window, 5, 750, nullptr);
    Message m;
    // With nothing queued, the call moves the clock on to the next due time instead of sleeping,
    // so the test takes no real time.
    ASSERT_TRUE(ws.getMessage(m));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(ws.now(), 750u);
}

TEST_F(HeadlessWindowSystemTest, AnIdleQueueEndsTheLoopInsteadOfHanging) {
    ws.pumpMessages();
    Message m;
    EXPECT_FALSE(ws.getMessage(m));
}

TEST_F(HeadlessWindowSystemTest, OtherThreadsCanPost) {
    std::thread poster([this] {
        for (int i = 0; i < 100; ++i) {
            ws.postMessage(window, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, i);
        }
    });
    // Joining before pumping means all 100 posts are in the queue, so the count does not depend on
    // thread timing.
    poster.join();
    ws.pumpMessages();
    EXPECT_EQ(messages(MM_MCINOTIFY).size(), 100u);
}

TEST_F(HeadlessWindowSystemTest, PlacementReportsMovesAndSizeChanges) {
    // With the size left alone there is a single WM_MOVE. It carries the client's corner, not the
    // window's: 50 + 4 = 54 and 60 + 4 + 19 = 83.
    ws.setWindowPos(window, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, WM_MOVE);
    EXPECT_EQ(xFromLParam(seen[0].lParam), 54);
    EXPECT_EQ(yFromLParam(seen[0].lParam), 83);
    seen.clear();

    // WM_SIZE likewise carries the client size: 308 - 8 = 300 and 627 - 27 = 600.
    ws.setWindowPos(window, nullptr, 0, 0, 308, 627, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, WM_SIZE);
    EXPECT_EQ(loWord(static_cast<std::uintptr_t>(seen[0].lParam)), 300u);
    EXPECT_EQ(hiWord(static_cast<std::uintptr_t>(seen[0].lParam)), 600u);
    seen.clear();

    // The same size again says nothing; a frame change with other insets does.
    ws.setWindowPos(window, nullptr, 0, 0, 308, 627, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(seen.empty());
    // Without caption and sizing border the insets are zero, so the unchanged outer size becomes a
    // client of 308 x 627. That is a size change even though the window did not grow.
    ws.setWindowStyle(window, WS_VISIBLE | WS_SYSMENU);
    ws.setWindowPos(window, nullptr, 0, 0, 308, 627, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_THAT(messages(WM_SIZE), ElementsAre(SIZE_RESTORED));
    EXPECT_EQ(ws.getClientRect(window), (Rect{0, 0, 308, 627}));
}

TEST_F(HeadlessWindowSystemTest, FrameInsetsFollowTheStyle) {
    const Rect client{0, 0, 300, 1};
    // Top is the frame plus the caption, -(4 + 19) = -23. The next case has no caption and keeps
    // just the 4, and the last has no insets at all.
    EXPECT_EQ(ws.adjustWindowRect(client, WS_OVERLAPPEDWINDOW, false, 0), (Rect{-4, -23, 304, 5}));
    EXPECT_EQ(ws.adjustWindowRect(client, WS_VISIBLE | WS_SYSMENU | WS_THICKFRAME, false, 0),
              (Rect{-4, -4, 304, 5}));
    EXPECT_EQ(ws.adjustWindowRect(client, WS_VISIBLE | WS_SYSMENU, false, 0), client);
}

TEST_F(HeadlessWindowSystemTest, CopiesAreClippedToTheWindow) {
    CSurface picture(400, 400);
    picture.fill(rgb(1, 2, 3));
    // The picture starts 10 columns left of the client and covers its last 10 rows, so only
    // columns 0 to 249 of rows 490 to 499 may change. Row 489 has to stay black.
    ws.copyToWindow(window, -10, 490, 400, 400, picture, 0, 0);
    const CSurface& shown = ws.framebuffer(window);
    EXPECT_EQ(shown.pixel(0, 499), rgb(1, 2, 3));
    EXPECT_EQ(shown.pixel(249, 499), rgb(1, 2, 3));
    EXPECT_EQ(shown.pixel(0, 489), rgb(0, 0, 0));
}

} // namespace
