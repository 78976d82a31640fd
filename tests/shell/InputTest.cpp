/*
 * Checks how keys, joystick polls and mouse messages become listener events, and when they are
 * held back. Input is injected through the headless window system, passes through the window's
 * message handling, and comes out as lines of text in the recording listener. Key state set
 * beforehand matters: it picks the modifier code and decides whether a left press starts a window
 * drag. Mouse tests also depend on the order of press, move and release, since the press settles
 * what the later messages mean.
 */
#include <gmock/gmock.h>

#include "ShellFixture.h"

using namespace platform;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class InputTest : public CShellTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(createWindow()); // normal frame at (100, 100)
        // Creation produces events and messages of its own; without clearing them the exact lists
        // below would not match.
        listener.events.clear();
        listener.messages.clear();
    }
};

// Keys.

struct CModifierCase {
    bool shift;
    bool control;
    std::int32_t code;
};

// Found by the test library through the parameter's type, so a failing case is shown readably
// instead of as raw bytes.
void PrintTo(const CModifierCase& c, std::ostream* out) {
    *out << (c.shift ? "Shift " : "") << (c.control ? "Control " : "") << "code " << c.code;
}

class InputModifierTest : public InputTest, public ::testing::WithParamInterface<CModifierCase> {};

TEST_P(InputModifierTest, KeysCarryTheModifierCode) {
    const CModifierCase& c = GetParam();
    // Both keys are set in each case, up as well as down, before the arrow key is sent, because
    // the modifier belongs to the moment of the key message.
    ws.setKeyDown(VK_SHIFT, c.shift);
    ws.setKeyDown(VK_CONTROL, c.control);
    ws.sendKey(handle(), VK_LEFT, true);
    ws.sendKey(handle(), VK_LEFT, false);
    const std::string code = std::to_string(c.code);
    EXPECT_THAT(listener.events, ElementsAre("onKeyDown 37 " + code, "onKeyUp 37 " + code));
}

// Shift wins when both keys are held: the code is 16, not 17 and not a combination.
INSTANTIATE_TEST_SUITE_P(Keys, InputModifierTest,
                         ::testing::Values(CModifierCase{true, true, 16}, CModifierCase{true, false, 16},
                                           CModifierCase{false, true, 17}, CModifierCase{false, false, 0}),
                         [](const ::testing::TestParamInfo<CModifierCase>& info) {
                             const std::string name = std::string(info.param.shift ? "Shift" : "") +
                                                      (info.param.control ? "Control" : "");
                             // The test library does not accept an empty name, which the case
                             // without modifiers would otherwise give.
                             return name.empty() ? std::string("NoModifier") : name;
                         });

TEST_F(InputTest, TheModifierIsTheOneThatCameWithTheKey) {
    // Both messages are handled after Shift has been let go. The first still has to report 16, so
    // the state recorded with the message counts, not the state at the time of handling.
    ws.setKeyDown(VK_SHIFT, true);
    ws.postMessage(handle(), WM_KEYDOWN, VK_SPACE, 1);
    ws.setKeyDown(VK_SHIFT, false);
    ws.postMessage(handle(), WM_KEYDOWN, VK_SPACE, 1);
    ws.pumpMessages();
    EXPECT_THAT(listener.eventsStartingWith("onKeyDown"), ElementsAre("onKeyDown 32 16", "onKeyDown 32 0"));
}

TEST_F(InputTest, AltKeysAreNotKeyEvents) {
    ws.setKeyDown(VK_MENU, true);
    ws.sendKey(handle(), 'X', true);
    ws.sendKey(handle(), 'X', false);
    EXPECT_THAT(listener.events, IsEmpty());
    // With Alt down the keys arrive as system key messages. They reach the general message hook
    // but raise no key event.
    EXPECT_THAT(listener.messages, ElementsAre(WM_SYSKEYDOWN, WM_SYSKEYUP));
}

TEST_F(InputTest, AutoRepeatIsReportedAgain) {
    ws.sendKey(handle(), VK_DOWN, true);
    ws.sendKey(handle(), VK_DOWN, true);
    EXPECT_THAT(listener.events, ElementsAre("onKeyDown 40 0", "onKeyDown 40 0"));
}

// Joystick 1.

class InputJoystickTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        ws.attachJoystick(true);
    }
    // Sets the device state and calls the poll directly, so each call is exactly one reading and
    // no clock has to run.
    void poll(std::uint32_t x, std::uint32_t y, std::uint32_t buttons = 0) {
        CJoystickState state;
        state.xPos = x;
        state.yPos = y;
        state.buttons = buttons;
        ws.setJoystickState(state);
        window->pollJoystick(handle(), WM_TIMER, CAppWindow::JoystickTimerId, 0);
    }
};

TEST_F(InputJoystickTest, TheCentreBandIncludesBothEnds) {
    struct CCase {
        std::uint32_t x, y, buttons;
        bool reported;
    };
    // The quiet band runs from 16384 to 49150 on each axis, both ends included, so 16383 and 49151
    // are the first reported values. A button is enough on its own with the stick centred,
    // including the higher bit 0x200.
    const CCase cases[] = {
        {32767, 16384, 0, false}, {16384, 49150, 0, false},    {49151, 32767, 0, true},
        {16383, 32767, 0, true},  {32767, 49151, 0, true},     {32767, 0, 0, true},
        {32767, 32767, 1, true},  {32767, 32767, 0x200, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " buttons " +
                     std::to_string(c.buttons));
        // A previous active case leaves a release to be reported. This poll uses it up, and the
        // clear below removes it from the count.
        poll(32767, 32767); // back to rest first
        listener.events.clear();
        poll(c.x, c.y, c.buttons);
        EXPECT_EQ(listener.eventsStartingWith("onJoystick 1").size(), c.reported ? 1u : 0u);
        EXPECT_EQ(window->joystickActive, c.reported ? 1 : 0);
    }
}

TEST_F(InputJoystickTest, AHeldButtonIsReportedOnEveryPoll) {
    // Reports are not limited to changes: four polls with the same held button give four events.
    for (int i = 0; i < 4; ++i) {
        poll(32767, 32767, 1);
    }
    EXPECT_EQ(listener.eventsStartingWith("onJoystick 1 32767 32767 1").size(), 4u);
}

TEST_F(InputJoystickTest, ReleaseIsReportedOnceThenNothing) {
    poll(0, 32767);
    poll(0, 32767);
    poll(0, 32767);
    // The first poll at rest after an active one reports a release with 0; the two after it find
    // nothing active and stay silent.
    poll(32767, 32767);
    poll(32767, 32767);
    poll(32767, 32767);
    EXPECT_THAT(listener.events, ElementsAre("onJoystick 1 0 32767 0", "onJoystick 1 0 32767 0",
                                             "onJoystick 1 0 32767 0", "onJoystick 0 32767 32767 0"));
}

TEST_F(InputJoystickTest, AFailedReadReportsNothingAndKeepsTheActiveFlag) {
    poll(65535, 32767);
    // The stick is centred during the error, but that reading fails and must not count as a
    // release. Keeping the flag at 1 lets the first good reading report the release, once.
    ws.setJoystickError(JoystickResult::Unplugged);
    poll(32767, 32767);
    EXPECT_EQ(window->joystickActive, 1);
    ws.setJoystickError(JoystickResult::NoError);
    poll(32767, 32767);
    poll(32767, 32767);
    EXPECT_THAT(listener.events, ElementsAre("onJoystick 1 65535 32767 0", "onJoystick 0 32767 32767 0"));
}

TEST_F(InputJoystickTest, NoJoystickMeansNoReports) {
    ws.attachJoystick(false);
    poll(0, 0, 1);
    // Long enough to let the window's own timer poll as well. The timer stays in place without a
    // joystick, so the window keeps polling.
    ws.runFor(400);
    EXPECT_THAT(listener.eventsStartingWith("onJoystick"), IsEmpty());
    EXPECT_TRUE(ws.timerExists(handle(), CAppWindow::JoystickTimerId));
}

// Mouse buttons and dragging.

TEST_F(InputTest, ButtonsAreReportedWithClientPointsAndCaptureTheMouse) {
    ws.sendMouse(handle(), WM_LBUTTONDOWN, {10, 20});
    EXPECT_EQ(ws.getCapture(), handle());
    // The point lies left of the client area, so x is negative. Capture is what keeps such moves
    // coming to the window, and the coordinate has to be read as signed.
    ws.sendMouse(handle(), WM_MOUSEMOVE, {-3, 25});
    ws.sendMouse(handle(), WM_LBUTTONUP, {-3, 25});
    EXPECT_EQ(ws.getCapture(), nullptr);
    ws.sendMouse(handle(), WM_RBUTTONDOWN, {5, 6});
    ws.sendMouse(handle(), WM_RBUTTONUP, {5, 6});
    // The last number is the button for presses and releases but the key flags for moves, where 1
    // means the left button is held.
    EXPECT_THAT(listener.events, ElementsAre("onMouseDown 10 20 1", "onMouseMove -3 25 1",
                                             "onMouseUp -3 25 1", "onMouseDown 5 6 2", "onMouseUp 5 6 2"));
}

TEST_F(InputTest, ControlLeftDragMovesTheWindowAndReportsNothing) {
    ws.setKeyDown(VK_CONTROL, true);
    ws.sendMouse(handle(), WM_LBUTTONDOWN, {10, 20});
    EXPECT_EQ(window->dragAnchor, (Point{10, 20}));
    // The pointer goes 5 right and 2 up from the anchor, so the window's corner goes from (100,
    // 100) to (105, 98), and the settings follow.
    ws.sendMouse(handle(), WM_MOUSEMOVE, {15, 18});
    EXPECT_EQ(ws.getWindowRect(handle()), (Rect{105, 98, 105 + 258, 98 + 527}));
    EXPECT_EQ(window->settings.windowX, 105);
    EXPECT_EQ(window->settings.windowY, 98);
    // Cleared by hand to show that the release ending a drag turns mouse reporting back on.
    window->mouseEnabled = 0;
    ws.sendMouse(handle(), WM_LBUTTONUP, {15, 18});
    EXPECT_THAT(listener.events, IsEmpty());
    EXPECT_EQ(window->mouseEnabled, 1);
}

TEST_F(InputTest, ControlPressedDuringAPlainLeftDragDoesNotMoveTheWindow) {
    ws.sendMouse(handle(), WM_LBUTTONDOWN, {10, 20});
    ws.sendMouse(handle(), WM_MOUSEMOVE, {14, 20});
    // Whether a left press drags the window is settled when the button goes down, so Control
    // pressed later must leave both window and settings at (100, 100).
    ws.setKeyDown(VK_CONTROL, true);
    ws.sendMouse(handle(), WM_MOUSEMOVE, {30, 40});
    ws.sendMouse(handle(), WM_LBUTTONUP, {30, 40});
    EXPECT_EQ(ws.getWindowRect(handle()).left, 100);
    EXPECT_EQ(ws.getWindowRect(handle()).top, 100);
    EXPECT_EQ(window->settings.windowX, 100);
    EXPECT_EQ(window->settings.windowY, 100);
}

TEST_F(InputTest, MiddleDragFollowsThePointerOnTheScreen) {
    ws.sendMouse(handle(), WM_MBUTTONDOWN, {50, 60});
    // The pointer moves 10 right and 5 up on the screen per step, the window with it,
    // so the point under it stays (60, 55) of the moved window.
    for (int step = 1; step <= 3; ++step) {
        // The same client point is a new screen point each time, because the window has moved in
        // between. A drag that compared client points with the previous message would see no
        // movement after the first step.
        ws.sendMouse(handle(), WM_MOUSEMOVE, {60, 55});
        EXPECT_EQ(ws.getWindowRect(handle()).left, 100 + 10 * step);
        EXPECT_EQ(ws.getWindowRect(handle()).top, 100 - 5 * step);
    }
    ws.sendMouse(handle(), WM_MBUTTONUP, {60, 55});
    EXPECT_THAT(listener.events, IsEmpty());
    EXPECT_EQ(ws.getCapture(), nullptr);
}

TEST_F(InputTest, ALateMoveReportDoesNotDisturbTheDrag) {
    ws.sendMouse(handle(), WM_MBUTTONDOWN, {50, 60});
    // The screen position of the press is kept because the window moves under the pointer, which
    // makes client points unsuitable as a fixed reference.
    const Point pressed = ws.getCursorPos();
    ws.sendMouse(handle(), WM_MOUSEMOVE, {60, 60});
    // The window manager reports the window back where it was before the last step.
    ws.userMove(handle(), {100, 100});
    // The pointer is now 25 right of where it was pressed.
    ws.setCursorPos({pressed.x + 25, pressed.y});
    // Passed straight to the handler with the pointer already placed; client x is 50 + 25 = 75.
    // The result must be 100 + 25 = 125: the whole distance from the press, not the last step
    // added to the place the window was put back to.
    window->handleMessage(handle(), WM_MOUSEMOVE, MK_MBUTTON, makeLParam(75, 60));
    EXPECT_EQ(ws.getWindowRect(handle()).left, 125);
    EXPECT_EQ(ws.getWindowRect(handle()).top, 100);
}

// Whichever button gives the focus back, its click is swallowed and its release turns the
// reporting on again.
TEST_F(InputTest, TheClickThatBringsTheFocusBackIsSwallowed) {
    const std::pair<std::uint32_t, std::uint32_t> clicks[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP}, {WM_RBUTTONDOWN, WM_RBUTTONUP}, {WM_MBUTTONDOWN, WM_MBUTTONUP}};
    for (const auto& [down, up] : clicks) {
        SCOPED_TRACE(::testing::Message() << "button message " << down);
        listener.events.clear();
        // Losing and regaining the focus arms the swallowing anew for each button in the list.
        ws.setFocus(nullptr);
        ws.setFocus(handle());
        ws.sendMouse(handle(), down, {10, 10});
        // The move between press and release has to stay silent too, or the application would see
        // a move belonging to a press it was not told about.
        ws.sendMouse(handle(), WM_MOUSEMOVE, {10, 10});
        ws.sendMouse(handle(), up, {10, 10});
        EXPECT_THAT(listener.events, IsEmpty());
        // A full second click shows that reporting is back on, whichever button was swallowed
        // before.
        ws.sendMouse(handle(), WM_LBUTTONDOWN, {12, 12});
        ws.sendMouse(handle(), WM_LBUTTONUP, {12, 12});
        EXPECT_THAT(listener.events, ElementsAre("onMouseDown 12 12 1", "onMouseUp 12 12 1"));
    }
}

TEST_F(InputTest, TheRightButtonIgnoresControlAndDoesNotDrag) {
    ws.setKeyDown(VK_CONTROL, true);
    ws.sendMouse(handle(), WM_RBUTTONDOWN, {30, 40});
    ws.sendMouse(handle(), WM_MOUSEMOVE, {35, 45});
    ws.sendMouse(handle(), WM_RBUTTONUP, {35, 45});
    EXPECT_THAT(listener.events,
                ElementsAre("onMouseDown 30 40 2", "onMouseMove 35 45 10", "onMouseUp 35 45 2"));
    // The anchor keeps its initial value, which shows that no drag was started.
    EXPECT_EQ(window->dragAnchor, (Point{0, 0}));
    EXPECT_EQ(ws.getWindowRect(handle()).left, 100);
}

TEST_F(InputTest, ReleasingOneButtonEndsTheCaptureWhileAnotherIsHeld) {
    ws.sendMouse(handle(), WM_LBUTTONDOWN, {1, 1});
    ws.sendMouse(handle(), WM_RBUTTONDOWN, {1, 1});
    // The left button is still down here, but the capture is not counted per button: the first
    // release gives it up.
    ws.sendMouse(handle(), WM_RBUTTONUP, {1, 1});
    EXPECT_EQ(ws.getCapture(), nullptr);
}

} // namespace
