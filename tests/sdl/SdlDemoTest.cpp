// The demo listener on the shell and the SDL window system, as a separate
// process on a private X server: what it hears of keys, the mouse and the
// joystick, window dragging, frame cycling, its idle cost, and a clean close.

#include "tests/support/ChildProcess.h"
#include "tests/support/XServer.h"
#include "tests/support/XTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* DemoTitle = "Varnel Kodrax demo";
constexpr int IdleSeconds = 3;
// Processor share allowed while the demo idles (its timers still tick).
constexpr double IdleShareLimit = 0.03;

// The demo as a child process; what it writes to its standard output comes back line by line.
class CDemoProcess {
public:
    bool start(bool virtualJoystick) {
        std::vector<std::string> arguments = {VK_SDL_DEMO_PATH};
        if (virtualJoystick) {
            arguments.emplace_back("--virtual-joystick");
        }
        CChildCommand command;
        command.arguments = std::move(arguments);
        command.input = CChildStream::inherited();
        command.output = CChildStream::descriptor(output.writeEnd());
        command.error = CChildStream::inherited();
        const bool started = output.ok() && process.start(command);
        output.closeWriteEnd();
        return started;
    }

    // Waits until the demo has written that line.
    bool waitFor(const std::string& line, int timeoutMs = 3000) {
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
        const auto left = [&] {
            return std::max(
                0, static_cast<int>(duration_cast<milliseconds>(deadline - steady_clock::now()).count()));
        };
        for (std::string got; output.readLine(got, left());) {
            lines.push_back(got);
            if (got == line) {
                return true;
            }
        }
        return false;
    }

    std::string heard() const {
        std::string all;
        for (const std::string& l : lines) {
            all += l + " | ";
        }
        return all;
    }

    // User plus system processor time so far, in seconds.
    double cpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(process.pid()) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long ticks = 0;
        for (int index = 3; fields >> field; ++index) {
            if (index == 14 || index == 15) {
                ticks += std::stol(field);
            }
            if (index == 15) {
                break;
            }
        }
        return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    void signal(int number) const { process.signal(number); }

    // The exit code once the demo has ended by itself, or nothing.
    std::optional<int> waitExit(int timeoutMs) {
        const std::optional<CChildExit> end = process.waitExit(timeoutMs);
        if (!end) {
            return std::nullopt;
        }
        return end->exited() ? end->code : -1000;
    }

    void stop() {
        process.kill();
        output.closeReadEnd();
    }

private:
    CChildPipe output;
    CChildProcess process;
    std::vector<std::string> lines;
};

class SdlDemo : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start(GetParam())) << server.reason();
        ASSERT_TRUE(demo.start(true));
        ASSERT_TRUE(demo.waitFor("ready", 8000)) << demo.heard();
        for (int i = 0; i < 100 && (window = findWindowByTitle(DemoTitle)) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_NE(window, 0u);
        runCommand("xdotool windowfocus --sync " + std::to_string(window));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    CXGeometry geometry() {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return windowGeometry(window).value_or(CXGeometry{});
    }

    CXGeometry settledGeometry() { return settledWindowGeometry(window); }

    // Drags from the client point (x, y) down and to the right. The manager
    // takes the drag over when it gets to it: the pointer goes on until the
    // window grows, however late that is.
    void dragUntilGrown(const CXGeometry& before, int x, int y) {
        runCommand("xdotool mousemove " + at(before, x, y) + " mousedown 1");
        for (int step = 1; step <= 40; ++step) {
            runCommand("xdotool mousemove " + at(before, x + 5 * step, y + 6 * step) + " sleep 0.03");
            if (step >= 8 && windowGeometry(window).value_or(before).width > before.width) {
                break;
            }
        }
        runCommand("xdotool mouseup 1");
    }

    // The client area once it is at (x, y), or where it is after a while.
    CXGeometry geometryAt(int x, int y) {
        CXGeometry g;
        for (int i = 0; i < 40; ++i) {
            g = windowGeometry(window).value_or(CXGeometry{});
            if (g.x == x && g.y == y) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return g;
    }

    std::string at(const CXGeometry& g, int x, int y) {
        return std::to_string(g.x + x) + " " + std::to_string(g.y + y);
    }

    CXServer server;
    CDemoProcess demo;
    unsigned long window = 0;
};

std::string managerName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Openbox" : "NoManager";
}

} // namespace

TEST_P(SdlDemo, HearsKeysMouseAndJoystickAndClosesCleanly) {
    const CXGeometry g = geometry();
    EXPECT_EQ(g.width, 250);
    EXPECT_EQ(g.height, 500);

    runCommand("xdotool key a");
    EXPECT_TRUE(demo.waitFor("key down 65 0")) << demo.heard();
    runCommand("xdotool key shift+a");
    EXPECT_TRUE(demo.waitFor("key down 65 16")) << demo.heard();
    runCommand("xdotool key ctrl+Left");
    EXPECT_TRUE(demo.waitFor("key down 37 17")) << demo.heard();
    runCommand("xdotool key shift+ctrl+Left");
    EXPECT_TRUE(demo.waitFor("key down 37 16")) << demo.heard();

    runCommand("xdotool mousemove " + at(g, 50, 60) + " click 1");
    EXPECT_TRUE(demo.waitFor("mouse down 50 60 1")) << demo.heard();
    EXPECT_TRUE(demo.waitFor("mouse up 50 60 1")) << demo.heard();
    runCommand("xdotool mousemove " + at(g, 70, 90) + " click 3");
    EXPECT_TRUE(demo.waitFor("mouse down 70 90 2")) << demo.heard();

    runCommand("xdotool keydown j");
    EXPECT_TRUE(demo.waitFor("joystick 1 65535")) << demo.heard();
    runCommand("xdotool keyup j");
    EXPECT_TRUE(demo.waitFor("joystick 0 32767")) << demo.heard();

    runCommand("xdotool key shift+q");
    EXPECT_TRUE(demo.waitFor("shutdown")) << demo.heard();
    EXPECT_EQ(demo.waitExit(3000), std::optional<int>(0));
}

// A termination request from outside closes the window as the user would,
// so the program shuts down in order (and would save what it keeps).
TEST_P(SdlDemo, ATerminationSignalClosesTheWindowInOrder) {
    demo.signal(SIGTERM);
    EXPECT_TRUE(demo.waitFor("shutdown")) << demo.heard();
    EXPECT_EQ(demo.waitExit(3000), std::optional<int>(0));
}

TEST_P(SdlDemo, ATerminationSignalDuringTheMessageBoxClosesBoth) {
    runCommand("xdotool key m");
    unsigned long box = 0;
    for (int i = 0; i < 60 && (box = findWindowByTitle("Demo box")) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(box, 0u);
    demo.signal(SIGTERM);
    EXPECT_TRUE(demo.waitFor("box closed")) << demo.heard();
    EXPECT_TRUE(demo.waitFor("shutdown")) << demo.heard();
    EXPECT_EQ(demo.waitExit(3000), std::optional<int>(0));
}

TEST_P(SdlDemo, TabCyclesTheFrameWithTheClientAreaStill) {
    const CXGeometry before = geometry();
    for (const char* frame : {"frame 1", "frame 2", "frame 0"}) {
        runCommand("xdotool key Tab");
        ASSERT_TRUE(demo.waitFor(frame)) << demo.heard();
        const CXGeometry after = geometry();
        EXPECT_EQ(after.x, before.x) << frame;
        EXPECT_EQ(after.y, before.y) << frame;
        EXPECT_EQ(after.width, 250) << frame;
        EXPECT_EQ(after.height, 500) << frame;
        runCommand("xdotool windowfocus --sync " + std::to_string(window));
    }
}

// The window follows the pointer exactly, in small steps as a hand moves it,
// also where the manager carries out moves later than they are asked.
TEST_P(SdlDemo, DraggingTheClientAreaMovesTheWindowWithThePointer) {
    const CXGeometry start = geometry();
    runCommand("xdotool mousemove " + at(start, 100, 100) + " keydown ctrl mousedown 1");
    for (int step = 1; step <= 10; ++step) {
        runCommand("xdotool mousemove " + at(start, 100 + 4 * step, 100 + 3 * step) + " sleep 0.02");
    }
    runCommand("xdotool mouseup 1 keyup ctrl");
    const CXGeometry moved = geometryAt(start.x + 40, start.y + 30);
    EXPECT_EQ(moved.x, start.x + 40);
    EXPECT_EQ(moved.y, start.y + 30);

    runCommand("xdotool mousemove " + at(moved, 50, 50) + " mousedown 2");
    for (int step = 1; step <= 10; ++step) {
        runCommand("xdotool mousemove " + at(moved, 50 - 5 * step, 50 + 2 * step) + " sleep 0.02");
    }
    runCommand("xdotool mouseup 2");
    const CXGeometry back = geometryAt(moved.x - 50, moved.y + 20);
    EXPECT_EQ(back.x, moved.x - 50);
    EXPECT_EQ(back.y, moved.y + 20);
    EXPECT_EQ(demo.heard().find("mouse down"), std::string::npos) << "drags are not clicks";
}

// SDL reports a user's resize only once it has happened; the window system
// offers it to the shell as a sizing step first, and the demo snaps the size
// to whole cells of 25 pixels there, as the game does.
TEST_P(SdlDemo, AResizeBySomeoneElseGoesThroughTheSizingStep) {
    const CXGeometry before = geometry();
    runCommand("xdotool windowsize " + std::to_string(window) + " 287 541");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const CXGeometry after = geometry();
    EXPECT_EQ(after.width, 275);
    EXPECT_EQ(after.height, 550);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_TRUE(demo.waitFor("size 275 550")) << demo.heard();
}

// Only a window manager has frame corners to drag and maximises by itself.
using SdlDemoManaged = SdlDemo;

TEST_P(SdlDemoManaged, DraggingTheFrameCornerSnapsTheSizeWhileTheCornerMoves) {
    const CXGeometry before = geometry();
    // The grip at the right end of openbox's bottom handle.
    dragUntilGrown(before, before.width - 3, before.height + 3);
    const CXGeometry after = settledGeometry();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_GT(after.width, before.width);
    EXPECT_GT(after.height, before.height);
    EXPECT_EQ(after.width % 25, 0) << after.width;
    EXPECT_EQ(after.height % 25, 0) << after.height;
}

// The frame with a sizing border and no caption is the manager's resizable
// border without a title bar, outside the client area: the client area's
// edges stay the program's.
TEST_P(SdlDemoManaged, TheCaptionlessFrameIsTheManagersBorder) {
    runCommand("xdotool key Tab");
    ASSERT_TRUE(demo.waitFor("frame 1")) << demo.heard();
    const CXGeometry before = settledGeometry();
    const auto extents = frameExtents(window);
    ASSERT_TRUE(extents);
    EXPECT_GT((*extents)[0], 0) << "a border on the left";
    EXPECT_EQ((*extents)[2], (*extents)[0]) << "no title bar above";
    // openbox's border at the bottom right corner.
    dragUntilGrown(before, before.width, before.height);
    const CXGeometry after = settledGeometry();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_GT(after.width, before.width);
    EXPECT_GT(after.height, before.height);
    EXPECT_EQ(after.width % 25, 0) << after.width;
    EXPECT_EQ(after.height % 25, 0) << after.height;
    runCommand("xdotool mousemove " + at(after, after.width - 1, after.height - 1) + " click 1");
    EXPECT_TRUE(demo.waitFor("mouse down " + std::to_string(after.width - 1) + " " +
                             std::to_string(after.height - 1) + " 1"))
        << "the client area's edge is the program's: " << demo.heard();
}

TEST_P(SdlDemoManaged, AMaximiseTheListenerRefusesIsNotCarriedOut) {
    const CXGeometry before = geometry();
    // A double click on openbox's title bar maximises.
    runCommand("xdotool mousemove " + at(before, 60, -8) + " click --repeat 2 --delay 60 1");
    EXPECT_TRUE(demo.waitFor("maximise refused")) << demo.heard();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const CXGeometry after = geometry();
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
}

TEST_P(SdlDemo, CostsNearlyNothingWhileIdle) {
    const double before = demo.cpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(IdleSeconds));
    const double used = demo.cpuSeconds() - before;
    RecordProperty("idle_cpu_share", std::to_string(used / IdleSeconds));
    std::printf("idle processor share: %.4f\n", used / IdleSeconds);
    EXPECT_LT(used / IdleSeconds, IdleShareLimit);
}

INSTANTIATE_TEST_SUITE_P(, SdlDemo, ::testing::Bool(), managerName);
INSTANTIATE_TEST_SUITE_P(, SdlDemoManaged, ::testing::Values(true), managerName);

// Under a manager that draws no border (openbox with a theme of border width
// 0) the border-only frame keeps the sizing band inside the client area. A
// click in the band too quick for the manager to take the pointer must not
// leave the manager resizing the window as the pointer moves on.
class SdlDemoWithoutBorders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start(false)) << server.reason();
        char scratch[] = "/tmp/vk-openbox-XXXXXX";
        ASSERT_NE(mkdtemp(scratch), nullptr);
        directory = scratch;
        const std::string theme = directory + "/themes/Borderless/openbox-3";
        std::filesystem::create_directories(theme);
        std::ofstream(theme + "/themerc") << "border.width: 0\npadding.width: 3\npadding.height: 2\n"
                                             "window.handle.width: 3\nwindow.client.padding.width: 0\n";
        std::ofstream(directory + "/rc.xml")
            << "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
               "<theme><name>Borderless</name></theme>\n</openbox_config>\n";
        CChildCommand openbox =
            toolCommand({"openbox", "--sm-disable", "--config-file", directory + "/rc.xml"});
        openbox.environment = {{"XDG_DATA_HOME", directory}};
        ASSERT_TRUE(manager.start(openbox));
        bool ready = false;
        for (int i = 0; i < 200 && !ready; ++i) {
            ready = runCommand("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
            if (!ready) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        ASSERT_TRUE(ready) << "openbox did not start";
        ASSERT_TRUE(demo.start(false));
        ASSERT_TRUE(demo.waitFor("ready", 8000)) << demo.heard();
        for (int i = 0; i < 100 && (window = findWindowByTitle(DemoTitle)) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_NE(window, 0u);
        runCommand("xdotool windowactivate --sync " + std::to_string(window));
    }

    void TearDown() override {
        demo.stop();
        manager.finish();
        server.stop();
        if (!directory.empty()) {
            std::filesystem::remove_all(directory);
        }
    }

    CXServer server;
    CChildProcess manager;
    std::string directory;
    CDemoProcess demo;
    unsigned long window = 0;
};

TEST_F(SdlDemoWithoutBorders, AQuickClickInTheSizingBandLeavesNoResizeRunning) {
    runCommand("xdotool key Tab");
    ASSERT_TRUE(demo.waitFor("frame 1")) << demo.heard();
    const CXGeometry before = settledWindowGeometry(window);
    const auto extents = frameExtents(window);
    ASSERT_TRUE(!extents || (*extents)[0] == 0) << "the theme draws a border";

    // In the band at the bottom right corner: press and release at once.
    const int x = before.x + before.width - 2;
    const int y = before.y + before.height - 2;
    runCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int step = 1; step <= 10; ++step) {
        runCommand("xdotool mousemove " + std::to_string(x + 5 * step) + " " + std::to_string(y + 5 * step) +
                   " sleep 0.03");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const CXGeometry after = settledWindowGeometry(window);
    EXPECT_EQ(after.width, before.width) << demo.heard();
    EXPECT_EQ(after.height, before.height);
    // Whatever the manager was doing, a click ends it before the next test.
    runCommand("xdotool click 1");
}
