// The Windows program under Wine on desktops unlike the default one: a prefix without the HUD's
// face, a desktop at 144 dpi, and two monitors side by side.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "WineHarness.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/XServer.h"
#include "tests/support/XTools.h"
#include "tests/support/XorgServer.h"

namespace {

constexpr const char* ProgramTitle = "Varnel Kodrax";
// The title stands in the well's seventh row; its cells are 25 pixels high at the start size.
constexpr int CellHeight = 25;
constexpr int TitleRowTop = 6 * CellHeight;

// The title's ink: the pixels of its row that differ from the same pixels one row lower, where
// the well is empty.
struct CInk {
    int left = INT_MAX;
    int right = -1;
    int top = INT_MAX;
    int bottom = -1;
    int width() const { return right < left ? 0 : right - left + 1; }
    int height() const { return bottom < top ? 0 : bottom - top + 1; }
};

CInk titleInk(const CPicture& picture) {
    CInk ink;
    for (int y = TitleRowTop; y < TitleRowTop + CellHeight; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) == picture.at(x, y + CellHeight)) {
                continue;
            }
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// One run of the program to its title screen; the picture of the window, taken before it quits.
std::optional<CPicture> titleScreen(std::string& output) {
    CRun game({VK_WINE_RUN, VK_WINDOWS_EXE});
    if (!game.start()) {
        return std::nullopt;
    }
    const unsigned long window = waitForWindow(ProgramTitle, 60000);
    if (window == 0) {
        output = game.file("output.txt");
        return std::nullopt;
    }
    settledWindowGeometry(window);
    std::optional<CPicture> picture;
    waitUntil([&] { return (picture = windowPicture(window)).has_value(); }, 5000);
    activate(window);
    pressKeys("shift+q");
    game.waitExit(20000);
    output = game.file("output.txt");
    return picture;
}

class WineDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(VK_WINDOWS_EXE))
            << VK_WINDOWS_EXE << " is missing: build it with scripts/build-windows.sh";
        ASSERT_TRUE(server.start(true)) << server.reason();
        ASSERT_TRUE(prefix.made()) << "no Wine prefix";
    }

    CXServer server;
    CWinePrefix prefix;
};

// A fresh prefix has no face of the HUD's name: the system's default face draws the title.
TEST_F(WineDesktop, TheDefaultFaceDrawsTheTitleWhereTheHudFaceIsMissing) {
    runCommand(
        std::string(VK_WINE_RUN) +
        " reg delete 'HKCU\\Software\\Wine\\Fonts\\Replacements' /v 'Times New Roman' /f >/dev/null 2>&1");
    prefix.waitIdle();
    std::string output;
    const std::optional<CPicture> picture = titleScreen(output);
    ASSERT_TRUE(picture.has_value()) << output;
    EXPECT_GT(titleInk(*picture).width(), 50) << "no title drawn";
}

// At 144 dpi the HUD's text is one and a half times as large as at 96.
TEST_F(WineDesktop, TheTextFollowsTheDesktopsResolution) {
    std::string output;
    const std::optional<CPicture> at96 = titleScreen(output);
    ASSERT_TRUE(at96.has_value()) << output;
    prefix.setRegistryValue("HKCC\\Software\\Fonts", "LogPixels", "REG_DWORD", "144");
    const std::optional<CPicture> at144 = titleScreen(output);
    ASSERT_TRUE(at144.has_value()) << output;

    const CInk small = titleInk(*at96);
    const CInk large = titleInk(*at144);
    ASSERT_GT(small.width(), 50);
    ASSERT_GT(small.height(), 5);
    const double wider = static_cast<double>(large.width()) / small.width();
    const double taller = static_cast<double>(large.height()) / small.height();
    EXPECT_GT(wider, 1.3) << small.width() << " -> " << large.width();
    EXPECT_LT(wider, 1.7) << small.width() << " -> " << large.width();
    EXPECT_GT(taller, 1.25) << small.height() << " -> " << large.height();
    EXPECT_LT(taller, 1.75) << small.height() << " -> " << large.height();
}

// Two monitors side by side: a place saved on the second one is where the window comes back, and
// a maximise there uses that monitor.
TEST(WineDesktopMonitors, APlaceOnTheSecondMonitorIsKeptAndAMaximiseUsesIt) {
    ASSERT_TRUE(std::filesystem::exists(VK_WINDOWS_EXE));
    CXorgServer server;
    ASSERT_TRUE(server.start({{0, 0, 1024, 768}, {1024, 0, 1024, 768}})) << server.reason();
    CChildProcess manager(toolCommand({"openbox", "--sm-disable"}));
    ASSERT_TRUE(manager.started());
    ASSERT_TRUE(waitUntil(
        [] {
            return runCommand("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
        },
        10000));
    CWinePrefix prefix;
    ASSERT_TRUE(prefix.made()) << "no Wine prefix";

    CRun game({VK_WINE_RUN, VK_WINDOWS_EXE});
    std::ofstream(game.folder() / "hi-score.dat") << "st-wx=1300/st-wy=120/";
    ASSERT_TRUE(game.start());
    const unsigned long window = waitForWindow(ProgramTitle, 60000);
    ASSERT_NE(window, 0u) << game.file("output.txt");
    const CXGeometry placed = settledWindowGeometry(window);
    EXPECT_GE(placed.x, 1024) << "the window left the second monitor";
    EXPECT_LT(placed.x + placed.width, 2048);

    // A maximise there grows the window on that monitor, centred on it.
    activate(window);
    runCommand("xdotool mousemove " + std::to_string(placed.x + 60) + " " + std::to_string(placed.y - 10) +
               " click --repeat 2 --delay 80 1");
    std::optional<CXGeometry> grown;
    EXPECT_TRUE(waitUntil(
        [&] {
            grown = windowGeometry(window);
            return grown && grown->height > 600 && grown->width * 2 == grown->height &&
                   runCommand("xprop -id " + std::to_string(window) + " _NET_WM_STATE").find("MAXIMIZED") ==
                       std::string::npos;
        },
        10000))
        << "the window is " << grown->width << " x " << grown->height;
    EXPECT_LE(std::abs(2 * grown->x + grown->width - 2 * 1024 - 1024), 4)
        << "not centred on the second monitor";
    activate(window);
    pressKeys("shift+q");
    EXPECT_EQ(game.waitExit(20000), std::optional<int>(0));
    manager.finish();
}

} // namespace
