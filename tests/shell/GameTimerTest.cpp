#include <gmock/gmock.h>

#include "ShellFixture.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

class GameTimerTest : public CShellTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(createWindow()); // 500 ms
        listener.events.clear();
        ws.clearCalls();
    }
    std::size_t ticks() const { return listener.eventsStartingWith("onTimer").size(); }
};

TEST_F(GameTimerTest, TicksAtTheSetInterval) {
    ws.runFor(1600);
    EXPECT_EQ(ticks(), 3u);
}

TEST_F(GameTimerTest, ZeroIntervalStopsARunningTimer) {
    window->setTimerInterval(0);
    EXPECT_FALSE(window->isTimerRunning());
    ws.runFor(2000);
    EXPECT_EQ(ticks(), 0u);
}

TEST_F(GameTimerTest, AStoppedTimerOnlyStoresANewInterval) {
    window->stopTimer();
    ws.clearCalls();
    window->setTimerInterval(150);
    EXPECT_FALSE(window->isTimerRunning());
    EXPECT_EQ(window->settings.timerInterval, 150);
    EXPECT_TRUE(ws.callTexts({"setTimer", "killTimer"}).empty());
    ws.runFor(1000);
    EXPECT_EQ(ticks(), 0u);
}

TEST_F(GameTimerTest, ANewIntervalRestartsARunningTimer) {
    window->setTimerInterval(150);
    EXPECT_THAT(ws.callTexts({"setTimer", "killTimer"}),
                ElementsAre("killTimer(128)", "setTimer(128, 150, 0)"));
    ws.runFor(460);
    EXPECT_EQ(ticks(), 3u);
}

TEST_F(GameTimerTest, StartWhileRunningReplacesTheTimer) {
    ws.runFor(400);
    window->startTimer(); // restarts the 500 ms period from now
    ws.runFor(400);
    EXPECT_EQ(ticks(), 0u);
    ws.runFor(100);
    EXPECT_EQ(ticks(), 1u);
    EXPECT_THAT(ws.callTexts({"setTimer", "killTimer"}),
                ElementsAre("killTimer(128)", "setTimer(128, 500, 0)"));
}

TEST_F(GameTimerTest, TickCallsTheListenerDirectly) {
    window->stopTimer();
    window->tick();
    EXPECT_EQ(ticks(), 1u);
}

TEST_F(GameTimerTest, JoystickIsPolledEveryFortyMilliseconds) {
    CJoystickState pushed;
    pushed.xPos = 0;
    ws.attachJoystick(true);
    ws.setJoystickState(pushed);
    ws.runFor(200);
    EXPECT_EQ(listener.eventsStartingWith("onJoystick 1").size(), 5u);
}

} // namespace
