#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/SdlWindowSystem.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/XServer.h"
#include "tests/support/XTools.h"

// A message as a test window received it, with the key and button state that
// the window system answered while the message was handled.
struct CSeenMessage {
    platform::WindowHandle window = nullptr;
    std::uint32_t message = 0;
    platform::WParam wParam = 0;
    platform::LParam lParam = 0;
    bool shift = false;
    bool control = false;
    // Which of the sided keys were held: "LS", "RS", "LC", "RC" in that order, space-separated.
    std::string sides;
    bool alt = false;
    bool leftButton = false;
    bool rightButton = false;
    platform::Point cursor{0, 0}; // the cursor position asked while handling it
};

// Runs each test on a private X server, without a window manager (parameter
// false) and with openbox (true), with the SDL window system installed.
class CSdlDisplayTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override;
    void TearDown() override;

    bool withManager() const { return GetParam(); }
    // A new SDL window system, installed, with the recording class registered.
    void makeSystem();

    // A window of the recording class, placed by its outer corner, with the
    // given client size; shown and settled unless show is false.
    platform::WindowHandle makeWindow(const std::string& title, std::uint32_t style, int x, int y,
                                      int clientWidth, int clientHeight, bool show = true);
    // Runs the message loop for that long.
    void runFor(std::uint32_t ms);
    // Runs the message loop until done() holds; false on timeout.
    bool runUntil(const std::function<bool()>& done, std::uint32_t timeoutMs = 3000);
    // The X window of a title, waiting for it to appear.
    unsigned long xWindow(const std::string& title);
    // The client area on the screen, once it has settled at the expected size.
    std::optional<CXGeometry> settledGeometry(unsigned long window);

    std::vector<CSeenMessage> messagesOf(std::uint32_t message) const;

    CXServer server;
    std::unique_ptr<platform::sdl::CSdlWindowSystem> system;
    std::unique_ptr<platform::CWindowSystemScope> scope;
    std::vector<CSeenMessage> seen;
    // Called for every message before it is recorded; an answer replaces the
    // default handling.
    std::function<std::optional<platform::LResult>(platform::WindowHandle, std::uint32_t, platform::WParam,
                                                   platform::LParam)>
        onMessage;

    static platform::LResult recordingProcedure(platform::WindowHandle window, std::uint32_t message,
                                                platform::WParam wParam, platform::LParam lParam);

private:
    static CSdlDisplayTest* current;
};

std::string managerName(const ::testing::TestParamInfo<bool>& info);
