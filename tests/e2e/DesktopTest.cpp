// The game on the desktops players have: the click that brings the focus
// back, and window drags that only a modifier press can start.

#include "GameFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/XorgServer.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

using DesktopManaged = CGameTest;
using Desktop = CGameTest;

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The rows and columns of a picture that hold light text pixels (the title is
// light grey on the dark well).
struct CTextSpan {
    int rows = 0;
    int columns = 0;
};

CTextSpan lightTextSpan(const CPicture& picture) {
    const auto light = [](std::uint32_t pixel) {
        return ((pixel >> 16) & 0xFF) > 110 && ((pixel >> 8) & 0xFF) > 110 && (pixel & 0xFF) > 110;
    };
    int top = picture.height, bottom = -1, left = picture.width, right = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!light(picture.at(x, y))) {
                continue;
            }
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return bottom < 0 ? CTextSpan{} : CTextSpan{bottom - top + 1, right - left + 1};
}

} // namespace

// The manager gives the focus back with the click; that click is swallowed,
// the next one is the player's (on the title screen a click starts a game).
TEST_P(DesktopManaged, OnlyTheClickThatBringsTheFocusBackIsSwallowed) {
    CGameProcess other;
    ASSERT_TRUE(other.start());
    const unsigned long otherWindow = windowOf(other, ProgramTitle);
    ASSERT_NE(otherWindow, 0u);
    // Beside the game's window, not over it.
    runCommand("xdotool windowmove --sync " + std::to_string(otherWindow) + " 0 0");
    focus(otherWindow);
    ASSERT_TRUE(waitUntil([&] { return cardinalProperty(window, "_NET_WM_WINDOW_OPACITY").has_value(); }))
        << "the game never lost the focus";

    runCommand("xdotool mousemove " + at(125, 100) + " click 1");
    ASSERT_TRUE(waitUntil([&] { return !cardinalProperty(window, "_NET_WM_WINDOW_OPACITY").has_value(); }))
        << "the click gave the focus back";
    pause(500);
    EXPECT_EQ(well().count(CellKind::Empty), 200) << "the focusing click started a game";

    runCommand("xdotool click 1");
    EXPECT_TRUE(waitForWell([](const CWell& w) { return w.count(CellKind::Empty) < 200; }))
        << "the click after the focusing one was lost too";
}

// Under a compositing manager the border-only frame is the manager's border,
// outside the client area, and the window with it turns translucent while
// another window has the focus and opaque again with the focus back.
TEST_P(DesktopManaged, TheBorderOnlyFrameIsTheManagersAndTranslucentWithoutTheFocus) {
    const CChildProcess compositor(toolCommand({"xcompmgr"}));
    ASSERT_TRUE(compositor.started());
    pause(500);

    key("Tab");
    ASSERT_TRUE(waitUntil([&] {
        const auto e = frameExtents(window);
        return e && (*e)[0] > 0 && (*e)[2] == (*e)[0];
    })) << "a border, no title bar";
    const CXGeometry g = settledGeometry();
    EXPECT_EQ(g.width, 250);
    EXPECT_EQ(g.height, 500);

    // What the screen shows of a block of the well against what the window holds.
    const auto shown = [&] { return screenPixels(g.x + 20, g.y + 200, 8, 8); };
    const auto held = [&] {
        const std::optional<CPicture> p = picture();
        std::vector<std::uint32_t> block;
        if (!p) {
            return block;
        }
        for (int y = 200; y < 208; ++y) {
            for (int x = 20; x < 28; ++x) {
                block.push_back(p->at(x, y) & 0xFFFFFF);
            }
        }
        return block;
    };
    const auto masked = [](std::vector<std::uint32_t> pixels) {
        for (auto& p : pixels) {
            p &= 0xFFFFFF;
        }
        return pixels;
    };
    ASSERT_TRUE(waitUntil([&] { return masked(shown()) == held(); })) << "opaque with the focus";

    CGameProcess other;
    ASSERT_TRUE(other.start());
    const unsigned long otherWindow = windowOf(other, ProgramTitle);
    ASSERT_NE(otherWindow, 0u);
    runCommand("xdotool windowmove --sync " + std::to_string(otherWindow) + " 0 0");
    focus(otherWindow);
    ASSERT_TRUE(waitUntil([&] { return cardinalProperty(window, "_NET_WM_WINDOW_OPACITY").has_value(); }));
    EXPECT_TRUE(waitUntil([&] { return masked(shown()) != held(); })) << "translucent without the focus";

    focus(window);
    EXPECT_TRUE(waitUntil([&] { return masked(shown()) == held(); })) << "opaque again";
    const CXGeometry after = settledGeometry();
    EXPECT_EQ(after.x, g.x);
    EXPECT_EQ(after.y, g.y);
}

TEST_P(Desktop, ControlPressedDuringAPlainDragDoesNotMoveTheWindow) {
    const CXGeometry start = settledGeometry();
    runCommand("xdotool mousemove " + at(100, 100) + " mousedown 1");
    for (int step = 1; step <= 10; ++step) {
        if (step == 4) {
            runCommand("xdotool keydown ctrl");
        }
        runCommand("xdotool mousemove " + std::to_string(start.x + 100 + 4 * step) + " " +
                   std::to_string(start.y + 100 + 3 * step) + " sleep 0.02");
    }
    runCommand("xdotool mouseup 1 keyup ctrl");
    pause(300);
    const CXGeometry end = settledGeometry();
    EXPECT_EQ(end.x, start.x);
    EXPECT_EQ(end.y, start.y);
}

// On a desktop of 192 pixels per inch the title comes out twice as large as at 96.
TEST_P(Desktop, TheTitleFollowsTheDesktopsFontResolution) {
    std::optional<CPicture> shot = picture();
    ASSERT_TRUE(shot);
    const CTextSpan normal = lightTextSpan(*shot);
    ASSERT_GT(normal.rows, 4) << "no title on the title screen";

    const std::string resources = game->path("resources");
    std::ofstream(resources) << "Xft.dpi: 192\n";
    runCommand("xrdb -merge " + resources);
    game.reset();
    game = std::make_unique<CGameProcess>();
    launch(*game);
    ASSERT_TRUE(waitUntil([&] { return (shot = picture()).has_value(); }));
    const CTextSpan doubled = lightTextSpan(*shot);
    EXPECT_GE(doubled.rows, normal.rows * 17 / 10) << normal.rows << " rows at 96 pixels per inch";
    EXPECT_GE(doubled.columns, normal.columns * 17 / 10)
        << normal.columns << " columns at 96 pixels per inch";
}

INSTANTIATE_TEST_SUITE_P(, DesktopManaged, ::testing::Values(Manager::Openbox), managerName);
INSTANTIATE_TEST_SUITE_P(, Desktop, noneAndOpenbox(), managerName);

// Two monitors side by side on a real X server: a 1280 x 1024 primary and a
// 1024 x 768 one to its right. A saved place that would show too little of the
// window on both is replaced by the primary monitor's centre.
TEST(DesktopTwoMonitors, ASavedPlaceOffEveryMonitorBecomesThePrimaryMonitorsCentre) {
    CXorgServer server;
    ASSERT_TRUE(server.start({{0, 0, 1280, 1024}, {1280, 0, 1024, 768}})) << server.reason();
    struct CCase {
        int x, y;
        int expectedX, expectedY;
    };
    // No window manager: no frame, the work area is the whole monitor.
    const int centreX = (1280 - 250) / 2;
    const int centreY = (1024 - 500) / 2;
    for (const CCase c : {CCase{2000, 1500, centreX, centreY}, CCase{2280, 100, centreX, centreY},
                          CCase{1500, 100, 1500, 100}}) {
        SCOPED_TRACE(testing::Message() << "saved at " << c.x << ", " << c.y);
        CGameProcess game;
        std::ofstream(game.path("hi-score.dat"))
            << "st-cw=250/st-ch=500/st-wx=" << c.x << "/st-wy=" << c.y << "/st-fs=0/";
        ASSERT_TRUE(game.start());
        unsigned long window = 0;
        for (int i = 0; i < 160 && window == 0; ++i) {
            window = findWindowByTitle(ProgramTitle);
            if (window == 0) {
                pause(50);
            }
        }
        ASSERT_NE(window, 0u) << game.debugOutput();
        const CXGeometry g = settledWindowGeometry(window);
        EXPECT_EQ(g.x, c.expectedX);
        EXPECT_EQ(g.y, c.expectedY);
        EXPECT_EQ(g.width, 250);
        game.kill();
        for (int i = 0; i < 100 && findWindowByTitle(ProgramTitle) != 0; ++i) {
            pause(20);
        }
    }
}

namespace {

// Starts the game with the window saved at (x, y) on the X server DISPLAY
// names and waits for its window.
unsigned long startAt(CGameProcess& game, int x, int y) {
    std::ofstream(game.path("hi-score.dat"))
        << "st-cw=250/st-ch=500/st-wx=" << x << "/st-wy=" << y << "/st-fs=0/";
    if (!game.start()) {
        return 0;
    }
    unsigned long window = 0;
    for (int i = 0; i < 160 && window == 0; ++i) {
        window = findWindowByTitle(ProgramTitle);
        if (window == 0) {
            pause(50);
        }
    }
    return window;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (done()) {
            return true;
        }
        pause(50);
    }
    return done();
}

} // namespace

// Under openbox, a place saved on the second monitor is where the window
// stands at every start: the window places its own frame there, whatever the
// manager would choose for a new window.
TEST(DesktopTwoMonitors, UnderOpenboxASavedPlaceOnTheSecondMonitorHoldsAtEveryStart) {
    CXorgServer server;
    ASSERT_TRUE(server.start({{0, 0, 1280, 1024}, {1280, 0, 1024, 768}})) << server.reason();
    CChildProcess manager(toolCommand({"openbox", "--sm-disable"}));
    ASSERT_TRUE(waitFor([] {
        return runCommand("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
    })) << "openbox did not start";
    pause(200);
    CGameProcess game;
    for (int start = 1; start <= 8; ++start) {
        SCOPED_TRACE(start);
        const unsigned long window = startAt(game, 1500, 100);
        ASSERT_NE(window, 0u) << game.debugOutput();
        const CXGeometry g = settledWindowGeometry(window);
        const std::optional<CXGeometry> outer = outerGeometry(window);
        ASSERT_TRUE(outer);
        EXPECT_EQ(outer->x, 1500);
        EXPECT_EQ(outer->y, 100);
        EXPECT_EQ(g.width, 250);
        game.kill();
        ASSERT_TRUE(waitFor([] { return findWindowByTitle(ProgramTitle) == 0; }));
    }
    manager.finish();
}

// When the monitors change under a running game, a window that a monitor no
// longer shows, or whose monitor's new edge cuts it, comes back wholly onto a
// monitor.
TEST(DesktopTwoMonitors, AWindowTheMonitorsNoLongerHoldComesBackOntoOne) {
    CXorgServer server;
    ASSERT_TRUE(server.start({{0, 0, 1280, 1024}, {1280, 0, 1024, 768}})) << server.reason();
    {
        // On the second monitor, which is turned off.
        CGameProcess game;
        const unsigned long window = startAt(game, 1500, 100);
        ASSERT_NE(window, 0u) << game.debugOutput();
        ASSERT_EQ(settledWindowGeometry(window).x, 1500);
        runCommand("xrandr --output DUMMY1 --off");
        EXPECT_TRUE(waitFor([&] {
            const CXGeometry g = settledWindowGeometry(window);
            return g.x >= 0 && g.x + g.width <= 1280 && g.y >= 0 && g.y + g.height <= 1024;
        })) << settledWindowGeometry(window).x
            << "," << settledWindowGeometry(window).y;
        EXPECT_EQ(settledWindowGeometry(window).width, 250);
        game.kill();
    }
    {
        // Low on the primary monitor, which gets a smaller mode.
        CGameProcess game;
        const unsigned long window = startAt(game, 900, 480);
        ASSERT_NE(window, 0u) << game.debugOutput();
        ASSERT_EQ(settledWindowGeometry(window).y, 480);
        runCommand("xrandr --output DUMMY0 --mode 800x600");
        EXPECT_TRUE(waitFor([&] {
            const CXGeometry g = settledWindowGeometry(window);
            return g.x >= 0 && g.x + g.width <= 800 && g.y >= 0 && g.y + g.height <= 600;
        })) << settledWindowGeometry(window).x
            << "," << settledWindowGeometry(window).y;
        game.kill();
    }
}
