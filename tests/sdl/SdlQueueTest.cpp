// The message queue and timers of the SDL window system, on a real display so
// that the loop really sleeps in SDL.

#include "SdlFixture.h"

#include "platform/os/Clock.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"

#include <algorithm>
#include <chrono>
#include <sys/resource.h>
#include <thread>

using namespace platform;

namespace {

// User plus system time of the whole process, all threads together. Seconds and microseconds are
// summed apart and then joined, so 1 s and 250000 µs give 1.25. Only the difference of two
// readings is of use.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// At namespace scope because the timer procedure is a free function and cannot reach the fixture.
// It outlives a test, so the test that uses it sets it to zero first.
int callbackTicks = 0;
void countCallback(WindowHandle, std::uint32_t message, std::uintptr_t id, std::uint32_t) {
    if (message == WM_TIMER && id == 7) {
        ++callbackTicks;
    }
}

class SdlQueue : public CSdlDisplayTest {
protected:
    // The loop runs for a while and the record is then cleared, so the messages of the window's
    // creation are not counted by a test.
    void SetUp() override {
        CSdlDisplayTest::SetUp();
        window = makeWindow("queue", WS_OVERLAPPEDWINDOW, 10, 10, 100, 100);
        ASSERT_NE(window, nullptr);
        runFor(100);
        seen.clear();
    }

    // The next message as the loop hands it out, dispatched.
    Message next() {
        // The result of getMessage is dropped here. A test that has to notice the quit, or to look
        // at a message before its dispatch, calls getMessage itself.
        Message m;
        system->getMessage(m);
        system->dispatchMessage(m);
        return m;
    }

    // Counts what the window procedure recorded in seen. A tick that went to a timer's own
    // callback is not among them.
    int ticksOf(std::uintptr_t id) const {
        int n = 0;
        for (const CSeenMessage& m : seen) {
            if (m.message == WM_TIMER && m.wParam == id) {
                ++n;
            }
        }
        return n;
    }

    WindowHandle window = nullptr;
};

} // namespace

TEST_P(SdlQueue, TimersArePeriodicAndAKilledTimerTicksNoMore) {
    // Ticks come again and again, never closer than the interval (a loaded
    // machine may only make them later).
    system->setTimer(window, 5, 40, nullptr);
    const auto start = std::chrono::steady_clock::now();
    int ticks = 0;
    // The five seconds are looked at only between two messages; they bound a slow run, while six
    // ticks take about 240 ms.
    while (ticks < 6 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        if (const Message m = next(); m.message == WM_TIMER && m.wParam == 5) {
            ++ticks;
        }
    }
    EXPECT_EQ(ticks, 6);
    // Six intervals of 40 ms make 240 ms. The 10 ms taken off allow for the clock being read after
    // the timer was set.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(6 * 40 - 10));
    EXPECT_TRUE(system->killTimer(window, 5));
    // Cleared after the kill, so that ticks already dispatched do not count. The 200 ms that
    // follow would hold five more intervals.
    seen.clear();
    runFor(200);
    EXPECT_EQ(ticksOf(5), 0);
    EXPECT_FALSE(system->killTimer(window, 5));
}

TEST_P(SdlQueue, ALoopThatWasHeldUpGetsOneTickNotABurst) {
    system->setTimer(window, 5, 30, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // about six intervals
    const Message first = next();
    ASSERT_EQ(first.message, WM_TIMER);
    // Measured from the first tick. Had the missed ticks been saved up, the second would follow at
    // once; instead it has to take nearly a full interval, 25 of 30 ms.
    const auto start = std::chrono::steady_clock::now();
    Message second;
    do {
        second = next();
    } while (second.message != WM_TIMER);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
}

TEST_P(SdlQueue, SettingATimerAgainReplacesItsInterval) {
    system->setTimer(window, 5, 1000, nullptr);
    // Same window and same id, so this replaces the first timer. The 600 ms limit below lies
    // between the two intervals: a tick by the old one would come only after 1000 ms.
    system->setTimer(window, 5, 40, nullptr);
    const auto start = std::chrono::steady_clock::now();
    Message m;
    do {
        m = next();
    } while (m.message != WM_TIMER && std::chrono::steady_clock::now() - start < std::chrono::seconds(5));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
}

TEST_P(SdlQueue, ACallbackTimerCallsItsProcedureFromDispatch) {
    callbackTicks = 0;
    system->setTimer(window, 7, 30, countCallback);
    Message m;
    // Fetches without dispatching, so that the tick is in hand while the callback must still be
    // uncalled. The dispatch below is then the one thing that can raise the count.
    do {
        ASSERT_TRUE(system->getMessage(m));
    } while (m.message != WM_TIMER);
    EXPECT_EQ(callbackTicks, 0) << "not before the tick is dispatched";
    system->dispatchMessage(m);
    EXPECT_EQ(callbackTicks, 1);
    EXPECT_EQ(ticksOf(7), 0) << "the window procedure does not see the tick";
    system->killTimer(window, 7);
}

TEST_P(SdlQueue, WaitingForTheNextTimerCostsNoProcessorTime) {
    system->setTimer(window, 5, 500, nullptr);
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    Message m;
    do {
        m = next();
    } while (m.message != WM_TIMER);
    // The 450 ms show that the tick did not come early. A loop that polled would burn close to the
    // whole half second of processor time, far over the 0.02 s allowed.
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(450));
    EXPECT_LT(cpuSeconds() - cpuBefore, 0.02) << "the loop must sleep, not poll";
}

TEST_P(SdlQueue, APostFromAnotherThreadWakesTheSleepingLoop) {
    const auto start = std::chrono::steady_clock::now();
    // No timer is set in this test, so the post is what has to end the wait. It comes after about
    // 100 ms, and the 600 ms limit leaves 500 ms for the wake-up.
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        system->postMessage(window, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 42);
    });
    Message m;
    do {
        m = next();
    } while (m.message != MM_MCINOTIFY);
    // The thread uses the window and the system by reference, so it must have ended before the
    // test does.
    poster.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
    const auto notices = messagesOf(MM_MCINOTIFY);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].window, window);
    EXPECT_EQ(notices[0].wParam, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(notices[0].lParam, 42);
}

TEST_P(SdlQueue, QuitComesAfterThePostedMessagesWithItsCode) {
    system->postMessage(window, WM_USER, 1, 0);
    // Posted between the two user messages on purpose: the quit must still come out last, with
    // getMessage returning false and the code 3 in wParam.
    system->postQuitMessage(3);
    system->postMessage(window, WM_USER, 2, 0);
    Message m;
    ASSERT_TRUE(system->getMessage(m));
    EXPECT_EQ(m.wParam, 1u);
    ASSERT_TRUE(system->getMessage(m));
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_FALSE(system->getMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
}

// Input that reached the display while the program was busy is handed out
// before a timer tick that fell due meanwhile, and before the quit.
TEST_P(SdlQueue, InputThatCameWhileBusyGoesBeforeADueTickAndBeforeTheQuit) {
    // xdotool sends the key to whichever window has the focus, so the window needs it before the
    // first round.
    runCommand("xdotool windowfocus --sync " + std::to_string(xWindow("queue")));
    runFor(100);
    // Both rounds use the same window and queue. The timer round comes first and kills its timer,
    // or ticks would turn up in the quit round.
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "before the quit" : "before the tick");
        if (quit) {
            system->postQuitMessage(0);
        } else {
            system->setTimer(window, 5, 20, nullptr);
        }
        // The server has the key's press and release once xdotool returns;
        // meanwhile the tick falls due.
        runCommand("xdotool key x");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<std::uint32_t> order;
        Message m;
        for (int n = 0; n < 50; ++n) {
            const bool more = system->getMessage(m);
            if (m.message == WM_KEYDOWN || m.message == WM_KEYUP) {
                EXPECT_EQ(m.wParam, static_cast<WParam>('X'));
            }
            order.push_back(m.message);
            // Leaves before the dispatch of the tick or the quit, so either one is the last entry
            // in order.
            if (!more || m.message == WM_TIMER) {
                break;
            }
            system->dispatchMessage(m);
        }
        if (!quit) {
            system->killTimer(window, 5);
        }
        const auto at = [&](std::uint32_t message) { return std::find(order.begin(), order.end(), message); };
        ASSERT_NE(at(WM_KEYUP), order.end());
        EXPECT_LT(at(WM_KEYDOWN), at(WM_KEYUP));
        EXPECT_EQ(order.back(), quit ? WM_QUIT : WM_TIMER);
        // With the timer, the first tick found must also be the last entry, so nothing came after
        // it. With the quit there must be no tick at all.
        EXPECT_EQ(at(WM_TIMER), quit ? order.end() : order.end() - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(, SdlQueue, ::testing::Values(false), managerName);
