#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessWindowSystem.h"
#include "platform/window/VirtualKeys.h"
#include "shell/AppWindow.h"

// Records every listener call as one line of text, and lets a test script the
// answers and side effects that the application would have.
class CRecordingListener : public CAppListener {
public:
    void init(CAppWindow* app, CWindowSettings* settings) override;
    void draw(CAppWindow* app, platform::CDrawContext* dc) override;
    void onTimer(CAppWindow* app) override;
    void onKeyDown(CAppWindow* app, std::int32_t virtualKey, std::int32_t modifier) override;
    void onKeyUp(CAppWindow* app, std::int32_t virtualKey, std::int32_t modifier) override;
    void shutdown(CAppWindow* app) override;
    void onMouseDown(CAppWindow* app, platform::Point* point, std::int32_t button) override;
    void onMouseMove(CAppWindow* app, platform::Point* point, platform::WParam keyFlags) override;
    void onMouseUp(CAppWindow* app, platform::Point* point, std::int32_t button) override;
    void onSize(CAppWindow* app, std::int32_t width, std::int32_t height) override;
    void layout(CAppWindow* app, platform::WParam edge, platform::Point* topLeft,
                platform::Size* clientSize) override;
    void onMinMaxInfo(CAppWindow* app, platform::Point* maxSize, platform::Point* maxPosition,
                      platform::Point* minTrackSize, platform::Point* maxTrackSize) override;
    bool onMaximize(CAppWindow* app) override;
    bool onMinimize(CAppWindow* app) override;
    void onJoystick(CAppWindow* app, std::int32_t active, platform::CJoystickState* record) override;
    void onMessage(CAppWindow* app, std::uint32_t message, platform::WParam wParam,
                   platform::LParam lParam) override;

    // Every call but onMessage and draw, in order.
    std::vector<std::string> events;
    // The messages that reached onMessage.
    std::vector<std::uint32_t> messages;
    int drawCount = 0;
    std::vector<platform::CDrawContext*> drawContexts;

    // Scripted behaviour.
    std::function<void(CAppWindow*, CWindowSettings*)> onInit;
    std::function<void(CAppWindow*, platform::CDrawContext*)> onDraw; // default: fill with drawColour
    platform::ColourRef drawColour = platform::rgb(10, 20, 30);
    std::function<void(CAppWindow*)> onShutdown;
    std::function<void(CAppWindow*, platform::Point*, platform::Size*)> onLayout;
    std::function<void(platform::Point*, platform::Point*, platform::Point*, platform::Point*)> onLimits;
    bool maximizeAnswer = false;
    bool minimizeAnswer = true;

    // Events whose text starts with prefix.
    std::vector<std::string> eventsStartingWith(const std::string& prefix) const;
};

// The window with its inner state visible to the tests.
class CProbeWindow : public CAppWindow {
public:
    using CAppWindow::backBitmap;
    using CAppWindow::backDC;
    using CAppWindow::CAppWindow;
    using CAppWindow::dragAnchor;
    using CAppWindow::exStyle;
    using CAppWindow::joystickActive;
    using CAppWindow::mouseEnabled;
    using CAppWindow::settings;
    using CAppWindow::style;
};

// A headless screen of 1024 x 768 with a 30-pixel task bar at the bottom,
// frames of 4 pixels and a 19-pixel caption, and a window on it.
class CShellTest : public ::testing::Test {
protected:
    explicit CShellTest(platform::headless::CHeadlessConfig config = {});

    // Creates the window; init sets a 250 x 500 client area at (100, 100)
    // unless the test has set its own onInit.
    bool createWindow();
    platform::WindowHandle handle() const { return window->getWindowHandle(); }
    // The client area's top-left corner on the screen.
    platform::Point clientOrigin();

    platform::headless::CHeadlessWindowSystem ws;
    platform::CWindowSystemScope scope{ws};
    CRecordingListener listener;
    std::unique_ptr<CProbeWindow> window;
};
