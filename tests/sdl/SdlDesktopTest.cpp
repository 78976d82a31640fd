// What the SDL window system tells of the desktop: its monitors on a real
// two-monitor X server, and the font resolution the desktop sets.

#include "tests/support/XServer.h"
#include "tests/support/XTools.h"
#include "tests/support/XorgServer.h"

#include "platform/sdl/SdlWindowSystem.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>

using namespace platform;

namespace {

LResult plainProcedure(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    if (message == WM_PAINT) {
        PaintInfo paint;
        windowSystem().beginPaint(window, paint);
        windowSystem().endPaint(window, paint);
        return 0;
    }
    return windowSystem().defWindowProc(window, message, wParam, lParam);
}

// Merges resources into the X server's RESOURCE_MANAGER as a desktop's
// settings daemon or ~/.Xresources does.
void mergeResources(const std::string& text) {
    const std::string path = "/tmp/vk-resources-" + std::to_string(getpid());
    std::ofstream(path) << text;
    runCommand("xrdb -merge " + path);
    std::remove(path.c_str());
}

} // namespace

namespace platform {
void PrintTo(const MonitorInfo& m, std::ostream* out) {
    *out << "monitor " << m.monitor.left << "," << m.monitor.top << "-" << m.monitor.right << ","
         << m.monitor.bottom << " work " << m.work.left << "," << m.work.top << "-" << m.work.right << ","
         << m.work.bottom;
}
} // namespace platform

// A 1280 x 1024 primary monitor and a 1024 x 768 one to its right.
TEST(SdlDesktopMonitors, EachMonitorWithItsOffsetAndTheOneHoldingTheWindow) {
    CXorgServer server;
    ASSERT_TRUE(server.start({{0, 0, 1280, 1024}, {1280, 0, 1024, 768}})) << server.reason();
    sdl::CSdlWindowSystem system;
    CWindowSystemScope scope(system);
    const MonitorInfo primary{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}};
    const MonitorInfo second{{1280, 0, 2304, 768}, {1280, 0, 2304, 768}};
    ASSERT_EQ(system.monitors(), (std::vector<MonitorInfo>{primary, second}));
    EXPECT_EQ(system.monitorFromWindow(nullptr), primary);

    WindowClass windowClass;
    windowClass.procedure = plainProcedure;
    windowClass.className = "monitors";
    ASSERT_TRUE(system.registerClass(windowClass));
    const WindowHandle window = system.createWindow(0, "monitors", "monitors", WS_OVERLAPPEDWINDOW, 1500, 100,
                                                    250, 500, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    system.showWindow(window, SW_SHOW);
    EXPECT_EQ(system.monitorFromWindow(window), second);
    // Mostly on the primary monitor, partly on the second.
    system.setWindowPos(window, nullptr, 1100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(system.monitorFromWindow(window), primary);
    system.destroyWindow(window);
}

TEST(SdlDesktopFontResolution, IsTheDesktopsXftDpiAsItWasAtStart) {
    CXServer server;
    ASSERT_TRUE(server.start(false)) << server.reason();
    {
        sdl::CSdlWindowSystem system;
        EXPECT_EQ(system.logicalPixelsPerInchY(), 96) << "no Xft.dpi set";
    }
    mergeResources("Xft.antialias: 1\nXft.dpi: 192\n");
    sdl::CSdlWindowSystem system;
    EXPECT_EQ(system.logicalPixelsPerInchY(), 192);
    // Read once: a later change of the desktop's setting does not reach the running program.
    mergeResources("Xft.dpi: 120\n");
    EXPECT_EQ(system.logicalPixelsPerInchY(), 192);
}
