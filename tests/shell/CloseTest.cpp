#include <gmock/gmock.h>

#include "ShellFixture.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

class CloseTest : public CShellTest {
protected:
    void SetUp() override {
        // Frameless at (104, 123): the client area of a normal frame at (100, 100).
        listener.onInit = [](CAppWindow*, CWindowSettings* s) {
            s->setSize(250, 500);
            s->setPosition(100, 100);
            s->setTimerInterval(500);
            s->setFrameStyle(2);
        };
        ASSERT_TRUE(createWindow());
        // The frame is 4 wide and the caption 19 high, so the corner is 100 + 4 = 104 and 100 + 4
        // + 19 = 123; adding the 250 x 500 client area gives 354 and 623.
        ASSERT_EQ(ws.getWindowRect(handle()), (Rect{104, 123, 354, 623}));
        ws.clearCalls();
        listener.events.clear();
    }
};

const std::set<std::string> closeCalls = {"killTimer",      "showWindow",     "setWindowRegion",
                                          "setWindowStyle", "setWindowPos",   "destroyWindow",
                                          "removeProp",     "postQuitMessage"};

TEST_F(CloseTest, ShutsDownInOrder) {
    std::vector<std::string> callsAtShutdown;
    Point positionAtShutdown;
    std::int32_t styleAtShutdown = -1;
    bool bufferAtShutdown = false;
    listener.onShutdown = [&](CAppWindow* app) {
        callsAtShutdown = ws.callTexts(closeCalls);
        positionAtShutdown = app->getWindowPosition();
        styleAtShutdown = app->getFrameStyle();
        bufferAtShutdown = window->backDC != nullptr && window->backBitmap != nullptr;
    };

    window->close();

    const std::vector<std::string> beforeShutdown = {
        "killTimer(128)",
        "showWindow(0)",
        "setWindowRegion(empty, 1)",
        "setWindowStyle(0x00CF0000)",
        "setWindowPos(100, 100, 258, 527, 0x00000024)",
        "showWindow(5)",
    };
    EXPECT_EQ(callsAtShutdown, beforeShutdown);
    std::vector<std::string> all = beforeShutdown;
    all.insert(all.end(), {"destroyWindow()", "removeProp(\"WINDOW_INSTANCE\")", "postQuitMessage(0)"});
    EXPECT_EQ(ws.callTexts(closeCalls), all);

    // The application saves the user's frame style with the normal frame's position.
    EXPECT_EQ(styleAtShutdown, 2);
    EXPECT_EQ(positionAtShutdown, (Point{100, 100}));
    EXPECT_TRUE(bufferAtShutdown);
    EXPECT_EQ(window->backDC, nullptr);
    EXPECT_EQ(window->backBitmap, nullptr);
    EXPECT_FALSE(window->isTimerRunning());
    EXPECT_EQ(listener.eventsStartingWith("shutdown").size(), 1u);
}

TEST_F(CloseTest, TheWindowShowsNothingWhileItCloses) {
    std::optional<Rect> regionAtShutdown;
    listener.onShutdown = [&](CAppWindow*) { regionAtShutdown = ws.windowRegion(handle()); };
    window->close();
    ASSERT_TRUE(regionAtShutdown.has_value());
    EXPECT_EQ(regionAtShutdown->width() * regionAtShutdown->height(), 0);
}

TEST_F(CloseTest, CloseAlwaysDestroysTheWindowAndEndsTheLoop) {
    ws.sendMessage(handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(ws.isWindow(handle()));
    EXPECT_TRUE(ws.quitPosted());
    EXPECT_EQ(ws.quitCode(), 0);
    Message m;
    EXPECT_FALSE(ws.getMessage(m));
    EXPECT_EQ(m.wParam, 0u);
}

TEST_F(CloseTest, AltF4ClosesThroughTheSameSequence) {
    ws.setKeyDown(VK_MENU, true);
    ws.sendKey(handle(), VK_F4, true);
    EXPECT_FALSE(ws.isWindow(handle()));
    EXPECT_EQ(listener.eventsStartingWith("shutdown").size(), 1u);
}

// The default procedure reads Alt from the key message itself (bit 29), not from the key state
// asked later, which may already have changed.
TEST_F(CloseTest, DefaultProcedureClosesOnlyOnF4WithTheMessagesOwnAlt) {
    constexpr LParam AltHeld = LParam{1} << 29;
    struct CCase {
        std::int32_t key;
        LParam lParam;
        bool closes;
    };
    // The closing case comes last: the window is gone after it.
    for (const CCase& c :
         {CCase{VK_F4, 1, false}, CCase{VK_F10, 1 | AltHeld, false}, CCase{VK_F4, 1 | AltHeld, true}}) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " lParam " << c.lParam);
        ws.setKeyDown(VK_MENU, false);
        ws.defWindowProc(handle(), WM_SYSKEYDOWN, static_cast<WParam>(c.key), c.lParam);
        EXPECT_EQ(!ws.isWindow(handle()), c.closes);
    }
}

} // namespace
