// The game on the desktops players have: the click that brings the focus
// back, and window drags that only a modifier press can start.

#include "GameFixture.h"

#include <chrono>
#include <thread>

namespace {

using DesktopManaged = CGameTest;
using Desktop = CGameTest;

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace

// The manager gives the focus back with the click; that click is swallowed,
// the next one is the player's (on the title screen a click starts a game).
TEST_P(DesktopManaged, OnlyTheClickThatBringsTheFocusBackIsSwallowed)
{
    CGameProcess other;
    ASSERT_TRUE(other.start());
    const unsigned long otherWindow = windowOf(other, programTitle);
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
    EXPECT_EQ(well().count(ECellKind::Empty), 200) << "the focusing click started a game";

    runCommand("xdotool click 1");
    EXPECT_TRUE(waitForWell([](const CWell& w) { return w.count(ECellKind::Empty) < 200; }))
        << "the click after the focusing one was lost too";
}

TEST_P(Desktop, ControlPressedDuringAPlainDragDoesNotMoveTheWindow)
{
    const CXGeometry start = settledGeometry();
    runCommand("xdotool mousemove " + at(100, 100) + " mousedown 1");
    for (int step = 1; step <= 10; ++step) {
        if (step == 4) runCommand("xdotool keydown ctrl");
        runCommand("xdotool mousemove " + std::to_string(start.x + 100 + 4 * step) + " " +
                   std::to_string(start.y + 100 + 3 * step) + " sleep 0.02");
    }
    runCommand("xdotool mouseup 1 keyup ctrl");
    pause(300);
    const CXGeometry end = settledGeometry();
    EXPECT_EQ(end.x, start.x);
    EXPECT_EQ(end.y, start.y);
}

INSTANTIATE_TEST_SUITE_P(, DesktopManaged, ::testing::Values(true), managerName);
INSTANTIATE_TEST_SUITE_P(, Desktop, ::testing::Bool(), managerName);
