#include <gmock/gmock.h>

#include "ShellFixture.h"
#include "platform/os/DebugOutput.h"

using namespace platform;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using CreateAndDispatchTest = CShellTest;

TEST_F(CreateAndDispatchTest, InitSeesTheDefaultsAndTheNormalFrameMetrics) {
    CWindowSettings seen;
    std::int32_t frame = 0;
    std::int32_t caption = 0;
    listener.onInit = [&](CAppWindow* app, CWindowSettings* s) {
        seen = *s;
        frame = app->getFrameWidth();
        caption = app->getCaptionHeight();
    };
    ASSERT_TRUE(createWindow());

    EXPECT_EQ(seen.title, "Win32 Simple Application");
    EXPECT_EQ(seen.clientWidth, 640);
    EXPECT_EQ(seen.clientHeight, 480);
    EXPECT_EQ(seen.timerInterval, 1000);
    EXPECT_TRUE(seen.resizable);
    EXPECT_THAT(seen.colour, ElementsAre(128, 128, 255));
    EXPECT_EQ(seen.windowX, -7777);
    EXPECT_EQ(seen.windowY, -7777);
    EXPECT_EQ(seen.frameStyle, 0);
    EXPECT_EQ(frame, 4);
    EXPECT_EQ(caption, 19);
    // With nothing changed: 640 x 480 in the top-left corner of the work area.
    EXPECT_EQ(ws.getWindowRect(handle()), (Rect{0, 0, 648, 507}));
    EXPECT_EQ(ws.windowText(handle()), "Win32 Simple Application");
}

TEST_F(CreateAndDispatchTest, CreatesPlacesStartsTimersShowsAndDrawsInThatOrder) {
    ASSERT_TRUE(createWindow());

    EXPECT_THAT(
        ws.callTexts({"registerClass", "createWindow", "setWindowPos", "setTimer", "showWindow",
                      "updateWindow", "copyToWindow"}),
        ElementsAre("registerClass(\"Win32 Simple Application\")",
                    "createWindow(0x00000000, \"Win32 Simple Application\", \"Win32 Simple Application\", "
                    "0x00CF0000, -2147483648, -2147483648, 258, 527)",
                    "setWindowPos(100, 100, 0, 0, 0x00000025)", "setTimer(128, 500, 0)", "setTimer(1, 40, 1)",
                    "setWindowPos(100, 100, 258, 527, 0x00000024)", "showWindow(5)", "showWindow(1)",
                    "updateWindow()", "copyToWindow(0, 0, 250, 500, 0, 0)"));
    EXPECT_THAT(listener.events, ElementsAre("init", "onSize 250 500"));
    EXPECT_EQ(listener.drawCount, 1);
    EXPECT_TRUE(ws.isVisible(handle()));
    EXPECT_TRUE(window->isTimerRunning());
    EXPECT_EQ(ws.getProp(handle(), "WINDOW_INSTANCE"), window.get());
}

TEST_F(CreateAndDispatchTest, TheSavedFrameStyleIsAppliedAroundTheSavedPlace) {
    listener.onInit = [](CAppWindow*, CWindowSettings* s) {
        s->setSize(250, 500);
        s->setPosition(-8888, -8888);
        s->setFrameStyle(2);
    };
    ASSERT_TRUE(createWindow());

    // The normal frame would stand at (383, 105); without a frame the client area stays put.
    EXPECT_EQ(ws.getWindowRect(handle()), (Rect{387, 128, 637, 628}));
    EXPECT_EQ(window->getFrameStyle(), 2);
    EXPECT_EQ(window->getFrameWidth(), 0);
    EXPECT_EQ(window->getCaptionHeight(), 0);
    EXPECT_TRUE(ws.isVisible(handle()));
    EXPECT_EQ(ws.windowRegion(handle()), std::nullopt);
}

TEST_F(CreateAndDispatchTest, NoGameTimerWhenTheIntervalIsNotPositive) {
    listener.onInit = [](CAppWindow*, CWindowSettings* s) { s->setTimerInterval(0); };
    ASSERT_TRUE(createWindow());
    EXPECT_FALSE(window->isTimerRunning());
    EXPECT_FALSE(ws.timerExists(handle(), CAppWindow::GameTimerId));
    EXPECT_TRUE(ws.timerExists(handle(), CAppWindow::JoystickTimerId));
}

TEST_F(CreateAndDispatchTest, MessagesBeforeTheCreationRecordNeverReachTheApplication) {
    ASSERT_TRUE(createWindow());
    // The first WM_GETMINMAXINFO of a new window comes before WM_NCCREATE.
    EXPECT_THAT(listener.events, Not(Contains("onMinMaxInfo")));
    EXPECT_EQ(listener.messages.front(), WM_NCCREATE);
}

TEST_F(CreateAndDispatchTest, AWindowWithoutCreationParameterOnlyGetsDefaultHandling) {
    ASSERT_TRUE(createWindow());
    listener.messages.clear();
    const WindowHandle other = ws.createWindow(0, CAppWindow::ClassName, "other", WS_OVERLAPPEDWINDOW, 0, 0,
                                               100, 100, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    ws.sendKey(other, VK_LEFT, true);
    ws.sendMessage(other, WM_TIMER, CAppWindow::GameTimerId, 0);
    EXPECT_EQ(ws.getProp(other, "WINDOW_INSTANCE"), nullptr);
    EXPECT_TRUE(listener.messages.empty());
    EXPECT_THAT(listener.events, ElementsAre("init", "onSize 250 500"));
}

TEST_F(CreateAndDispatchTest, FailureToRegisterTheClassIsReportedOnTheDebugOutput) {
    WindowClass taken;
    taken.className = CAppWindow::ClassName;
    taken.procedure = &CAppWindow::windowProc;
    ASSERT_TRUE(ws.registerClass(taken));

    CDebugCapture debug;
    EXPECT_FALSE(createWindow());
    ASSERT_EQ(debug.messages().size(), 1u);
    EXPECT_THAT(debug.messages()[0], HasSubstr("CAppWindow::create()"));
    EXPECT_THAT(debug.messages()[0], HasSubstr("already registered"));
    EXPECT_EQ(debug.messages()[0].back(), '\n');
    EXPECT_EQ(ws.lastWindow(), nullptr);
}

class CreateAndDispatchNoDisplayTest : public CShellTest {
protected:
    CreateAndDispatchNoDisplayTest()
        : CShellTest([] {
              headless::CHeadlessConfig config;
              config.windowFailure = "no display";
              return config;
          }()) {}
};

TEST_F(CreateAndDispatchNoDisplayTest, FailureToMakeTheWindowIsReportedOnTheDebugOutput) {
    CDebugCapture debug;
    EXPECT_FALSE(createWindow());
    ASSERT_EQ(debug.messages().size(), 1u);
    EXPECT_THAT(debug.messages()[0], HasSubstr("CAppWindow::create()"));
    EXPECT_THAT(debug.messages()[0], HasSubstr("no display"));
    EXPECT_THAT(listener.events, ElementsAre("init"));
}

// The dispatch table: which listener call each message makes and what the
// window procedure answers.
struct CDispatchCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::uint32_t message;
    WParam wParam;
    const char* event; // "" when no listener call but onMessage is expected
    // Whether the message is also expected in the listener's general onMessage hook. A message
    // handled completely by the window is not passed there.
    bool toOnMessage;
    LResult result;
};

class CreateAndDispatchMessageTest : public CShellTest,
                                     public ::testing::WithParamInterface<CDispatchCase> {};

TEST_P(CreateAndDispatchMessageTest, MessageReachesItsHandler) {
    const CDispatchCase& c = GetParam();
    ASSERT_TRUE(createWindow());
    listener.events.clear();
    listener.messages.clear();

    const LResult result = window->handleMessage(handle(), c.message, c.wParam, 0);

    EXPECT_EQ(result, c.result);
    if (*c.event != '\0') {
        EXPECT_THAT(listener.events, ElementsAre(c.event));
    } else {
        EXPECT_TRUE(listener.events.empty());
    }
    if (c.toOnMessage) {
        EXPECT_THAT(listener.messages, ElementsAre(c.message));
    } else {
        EXPECT_TRUE(listener.messages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CreateAndDispatchMessageTest,
    ::testing::Values(CDispatchCase{"GameTimer", WM_TIMER, 128, "onTimer", false, 0},
                      CDispatchCase{"OtherTimer", WM_TIMER, 7, "", false, 0},
                      CDispatchCase{"KeyDown", WM_KEYDOWN, 'A', "onKeyDown 65 0", false, 0},
                      CDispatchCase{"KeyUp", WM_KEYUP, 'A', "onKeyUp 65 0", false, 0},
                      CDispatchCase{"Maximize", WM_SYSCOMMAND, SC_MAXIMIZE, "onMaximize", false, 0},
                      CDispatchCase{"OtherSysCommand", WM_SYSCOMMAND, SC_KEYMENU, "", true, 0},
                      CDispatchCase{"SysKey", WM_SYSKEYDOWN, 'X', "", true, 0},
                      CDispatchCase{"MusicNotice", MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, "", true, 0},
                      CDispatchCase{"Wheel", WM_MOUSEWHEEL, 0, "", true, 0},
                      CDispatchCase{"EraseBackground", WM_ERASEBKGND, 0, "", true, 0},
                      CDispatchCase{"User", WM_USER + 1, 0, "", true, 0},
                      // The default answer of the non-client creation message is 1.
                      CDispatchCase{"DefaultResult", WM_NCCREATE, 0, "", true, 1}),
    [](const ::testing::TestParamInfo<CDispatchCase>& info) { return std::string(info.param.name); });

TEST_F(CreateAndDispatchTest, MaximiseGoesAheadOnlyWhenTheApplicationAgrees) {
    ASSERT_TRUE(createWindow());
    listener.maximizeAnswer = false;
    EXPECT_EQ(ws.userSysCommand(handle(), SC_MAXIMIZE), 0);
    EXPECT_FALSE(ws.isMaximized(handle()));

    listener.maximizeAnswer = true;
    ws.userSysCommand(handle(), SC_MAXIMIZE);
    EXPECT_TRUE(ws.isMaximized(handle()));
}

// The comparison is with the whole wParam: a maximise command with its low
// bits set (as a double click on the caption gives) is not put to the application.
TEST_F(CreateAndDispatchTest, MaximiseWithLowBitsSetBypassesTheApplication) {
    ASSERT_TRUE(createWindow());
    listener.maximizeAnswer = false;
    listener.messages.clear();
    ws.userSysCommand(handle(), SC_MAXIMIZE | 2);
    EXPECT_THAT(listener.events, Not(Contains("onMaximize")));
    EXPECT_THAT(listener.messages, Contains(WM_SYSCOMMAND));
    EXPECT_TRUE(ws.isMaximized(handle()));
}

TEST_F(CreateAndDispatchTest, MinimiseGoesAheadOnlyWhenTheApplicationAgrees) {
    ASSERT_TRUE(createWindow());
    listener.minimizeAnswer = false;
    ws.userSysCommand(handle(), SC_MINIMIZE);
    EXPECT_FALSE(ws.isMinimized(handle()));

    listener.minimizeAnswer = true;
    ws.userSysCommand(handle(), SC_MINIMIZE);
    EXPECT_TRUE(ws.isMinimized(handle()));
}

// A derived window replaces operations, and the shell's own calls reach the replacements.
class CWideScreenWindow : public CProbeWindow {
public:
    using CProbeWindow::CProbeWindow;
    // Differs from the simulated screen's width of 1024, so the computed position reveals which
    // version was called.
    std::int32_t getScreenWidth() override { return 2000; }
    void createBackBuffer(std::int32_t width, std::int32_t height) override {
        // Recorded before the base version runs, so refused sizes would be listed as well.
        backBufferSizes.push_back({width, height});
        CProbeWindow::createBackBuffer(width, height);
    }
    void startTimer() override {
        ++starts;
        CProbeWindow::startTimer();
    }
    std::vector<Size> backBufferSizes;
    int starts = 0;
};

TEST_F(CreateAndDispatchTest, TheShellCallsItsOwnOperationsThroughTheVirtualTable) {
    listener.onInit = [](CAppWindow*, CWindowSettings* s) {
        s->setSize(250, 500);
        s->setPosition(-9999, 0);
        s->setTimerInterval(500);
    };
    auto wide = std::make_unique<CWideScreenWindow>(&listener);
    ASSERT_TRUE(wide->create(nullptr, SW_SHOW));
    EXPECT_EQ(wide->settings.windowX, 2000 - 8 - 250);
    EXPECT_THAT(wide->backBufferSizes, ElementsAre(Size{250, 500}));
    EXPECT_EQ(wide->starts, 1);
    wide->setTimerInterval(300);
    EXPECT_EQ(wide->starts, 2);
    wide->close();
}

TEST_F(CreateAndDispatchTest, TitleGoesToTheSettingsAndTheWindow) {
    ASSERT_TRUE(createWindow());
    window->setTitle("Varnel Kodrax");
    EXPECT_EQ(window->getTitle(), "Varnel Kodrax");
    EXPECT_EQ(ws.windowText(handle()), "Varnel Kodrax");
}

TEST_F(CreateAndDispatchTest, MessageBoxKeepsTimersRunningAndReenablesTheMouse) {
    ASSERT_TRUE(createWindow());
    bool mouseOffWhileOpen = false;
    ws.setMessageBoxScript([&](headless::CHeadlessWindowSystem& system, const headless::CMessageBoxRecord&) {
        mouseOffWhileOpen = window->mouseEnabled == 0;
        system.runFor(1100);
    });
    listener.events.clear();

    window->messageBox("LINES 3\nQUADS 0", "Finish");

    ASSERT_EQ(ws.messageBoxes().size(), 1u);
    EXPECT_EQ(ws.messageBoxes()[0].caption, "Finish");
    EXPECT_EQ(ws.messageBoxes()[0].text, "LINES 3\nQUADS 0");
    EXPECT_EQ(ws.messageBoxes()[0].owner, handle());
    EXPECT_THAT(listener.events, ElementsAre("onTimer", "onTimer"));
    EXPECT_TRUE(mouseOffWhileOpen);
    EXPECT_EQ(window->mouseEnabled, 1);
}

TEST_F(CreateAndDispatchTest, TheMessageLoopRunsUntilTheWindowIsClosed) {
    ASSERT_TRUE(createWindow());
    ws.postMessage(handle(), WM_KEYDOWN, 'Q', 1);
    ws.postMessage(handle(), WM_CLOSE, 0, 0);
    Message m;
    int dispatched = 0;
    while (ws.getMessage(m)) {
        ws.translateMessage(m);
        ws.dispatchMessage(m);
        ++dispatched;
    }
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_GE(dispatched, 2);
    EXPECT_FALSE(ws.isWindow(handle()));
    EXPECT_THAT(listener.events, Contains("onKeyDown 81 0"));
}

} // namespace
