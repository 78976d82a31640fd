// The game under the window managers of the common desktops (mutter, KWin,
// xfwm4 with its compositor, awesome, fluxbox, icewm) beside openbox, and on
// screens of every colour depth.

#include "GameFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using GameOnDesktop = CGameTest;

// Shown: on the screen and not minimised (some managers keep a minimised window mapped).
bool mapped(unsigned long window) {
    return runCommand("xwininfo -id " + std::to_string(window)).find("IsViewable") != std::string::npos &&
           runCommand("xprop -id " + std::to_string(window) + " _NET_WM_STATE").find("HIDDEN") ==
               std::string::npos;
}

std::string place(const CXGeometry& g) {
    return std::to_string(g.x) + "," + std::to_string(g.y) + " " + std::to_string(g.width) + " x " +
           std::to_string(g.height);
}

std::string savedPlace(const std::string& file) {
    std::string x;
    std::string y;
    for (const auto& [key, value] : parameterRecords(file)) {
        if (key == "st-wx")
            x = value;
        if (key == "st-wy")
            y = value;
    }
    return x + "," + y;
}

} // namespace

// The first place is the one minimising and restoring give back, and the saved
// place brings the window back to it at every start, not one frame lower or
// further right each time.
TEST_P(GameOnDesktop, TheSavedPlaceGivesTheSameWindowPlaceAtEveryStartAndThroughMinimiseAndRestore) {
    const CXGeometry first = settledGeometry();
    runCommand("xdotool windowminimize --sync " + std::to_string(window));
    ASSERT_TRUE(waitUntil([&] { return !mapped(window); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    runCommand("xdotool windowactivate --sync " + std::to_string(window));
    ASSERT_TRUE(waitUntil([&] { return mapped(window); }));
    EXPECT_EQ(place(settledGeometry()), place(first)) << "after minimise and restore";

    // Moved away from the centre, quit, and started again twice.
    runCommand("xdotool mousemove " + at(100, 100) + " keydown ctrl mousedown 1");
    for (int step = 1; step <= 10; ++step) {
        runCommand("xdotool mousemove " + std::to_string(first.x + 100 - 6 * step) + " " +
                   std::to_string(first.y + 100 - 3 * step) + " sleep 0.02");
    }
    runCommand("xdotool mouseup 1 keyup ctrl");
    ASSERT_TRUE(waitUntil([&] { return geometry().x == first.x - 60; })) << place(geometry());
    const CXGeometry moved = settledGeometry();
    focus(window);
    key("shift+q");
    ASSERT_EQ(game->waitExit(5000), std::optional<int>(0));
    const std::string saved = savedPlace(game->file("hi-score.dat").value_or(""));
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        CGameProcess next(game->directory());
        launch(next);
        EXPECT_EQ(place(settledGeometry()), place(moved));
        key("shift+q");
        ASSERT_EQ(next.waitExit(5000), std::optional<int>(0));
        EXPECT_EQ(savedPlace(game->file("hi-score.dat").value_or("")), saved);
    }
}

INSTANTIATE_TEST_SUITE_P(, GameOnDesktop,
                         ::testing::Values(EManager::Openbox, EManager::Mutter, EManager::Kwin,
                                           EManager::Xfwm4, EManager::Awesome, EManager::Fluxbox,
                                           EManager::Icewm),
                         managerName);

namespace {

// The game on a screen of the depth the parameter gives, without a manager.
class GameScreenDepth : public ::testing::TestWithParam<int> {
protected:
    CXServer server;
};

std::string depthName(const ::testing::TestParamInfo<int>& info) {
    return "Bits" + std::to_string(info.param);
}

int channelOf(std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFFu);
}

} // namespace

// At 16, 24 and 30 bits the title screen shows its colours: the empty cells'
// dark grey with their lighter outline. At 8 bits the picture is right as far
// as the depth holds, or the program says in one line that it cannot show it
// and ends with 1.
TEST_P(GameScreenDepth, TheWindowShowsThePictureOrOneLineSaysWhyNot) {
    ASSERT_TRUE(server.start(EManager::None, CScreenMode{1024, 768, GetParam()})) << server.reason();
    CGameProcess game;
    ASSERT_TRUE(game.start());
    unsigned long window = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (window == 0 && std::chrono::steady_clock::now() < deadline) {
        if (game.waitExit(50))
            break;
        window = findWindowByTitle(programTitle);
    }
    if (GetParam() == 8 && window == 0) {
        ASSERT_EQ(game.waitExit(5000), std::optional<int>(1));
        const std::string said = game.file("stderr.txt").value_or("");
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        return;
    }
    ASSERT_NE(window, 0u) << game.debugOutput();
    // The depth's own rounding of each channel.
    const int tolerance = GetParam() == 8 ? 40 : GetParam() == 16 ? 8 : 2;
    const auto near = [&](std::uint32_t got, std::uint32_t wanted) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(channelOf(got, shift) - channelOf(wanted, shift)) > tolerance)
                return false;
        }
        return true;
    };
    std::optional<CPicture> shot;
    bool right = false;
    for (int look = 0; look < 60 && !right; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shot = windowPicture(window);
        // Inside the top left cell, and its outline at the cell's bottom.
        right = shot && shot->width == 250 && near(shot->at(12, 12), 0x202020u) &&
                near(shot->at(12, 24), 0x303030u) && shot->at(12, 12) != shot->at(12, 24);
    }
    EXPECT_TRUE(right) << (shot ? std::to_string(shot->at(12, 12)) + " " + std::to_string(shot->at(12, 24))
                                : std::string("no picture"));
}

INSTANTIATE_TEST_SUITE_P(, GameScreenDepth, ::testing::Values(8, 16, 24, 30), depthName);
