// The Windows program end to end under Wine, as a player on Windows meets it: a private X
// server with openbox (Wine needs a window manager: without one every hidden window costs it
// two seconds), a Wine prefix of the test's own, and the game driven with xdotool. The title
// screen is compared pixel for pixel with the Linux program's on the same server.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WineHarness.h"
#include "tests/support/XServer.h"
#include "tests/support/XTools.h"

namespace {

constexpr const char* ProgramTitle = "Varnel Kodrax";
constexpr int ClientWidth = 250;
constexpr int ClientHeight = 500;
// The title text stands in the well's seventh row; its cell is 25 pixels high at this size.
constexpr int TitleRowTop = 6 * 25;
constexpr int TitleRowBottom = 7 * 25;

class WineGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(VK_WINDOWS_EXE))
            << VK_WINDOWS_EXE << " is missing: build it with scripts/build-windows.sh";
        ASSERT_TRUE(server.start(true)) << server.reason();
        ASSERT_TRUE(prefix.made()) << "no Wine prefix";
        game = std::make_unique<CRun>(std::vector<std::string>{VK_WINE_RUN, VK_WINDOWS_EXE});
        ASSERT_TRUE(game->start());
        window = waitForWindow(ProgramTitle, 60000);
        ASSERT_NE(window, 0u) << "no window \"" << ProgramTitle << "\":\n" << game->file("output.txt");
        activate(window);
    }

    void TearDown() override {
        if (HasFailure() && game) {
            std::printf("output of the program:\n%s\n", game->file("output.txt").substr(0, 4000).c_str());
        }
        game.reset();
    }

    static void key(const std::string& keys) { pressKeys(keys); }

    CXServer server;
    CWinePrefix prefix;
    std::unique_ptr<CRun> game;
    unsigned long window = 0;
};

TEST_F(WineGame, TitleScreenIsTheLinuxProgramsOutsideTheText) {
    const CXGeometry geometry = settledWindowGeometry(window);
    EXPECT_EQ(geometry.width, ClientWidth);
    EXPECT_EQ(geometry.height, ClientHeight);

    std::optional<CPicture> windows;
    ASSERT_TRUE(waitUntil([&] { return (windows = windowPicture(window)).has_value(); }, 5000));

    // The Linux program on the same server, after the Windows one has gone.
    key("shift+q");
    ASSERT_EQ(game->waitExit(20000), std::optional<int>(0));
    CRun linux({VK_GAME_PATH});
    ASSERT_TRUE(linux.start());
    const unsigned long linuxWindow = waitForWindow(ProgramTitle, 10000);
    ASSERT_NE(linuxWindow, 0u) << linux.file("output.txt");
    settledWindowGeometry(linuxWindow);
    std::optional<CPicture> native;
    ASSERT_TRUE(waitUntil([&] { return (native = windowPicture(linuxWindow)).has_value(); }, 5000));

    ASSERT_EQ(windows->width, native->width);
    ASSERT_EQ(windows->height, native->height);
    int differentOutside = 0;
    int differentInText = 0;
    for (int y = 0; y < native->height; ++y) {
        for (int x = 0; x < native->width; ++x) {
            if (windows->at(x, y) == native->at(x, y)) {
                continue;
            }
            if (y >= TitleRowTop && y < TitleRowBottom) {
                ++differentInText;
            } else if (++differentOutside <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): Windows " << std::hex << windows->at(x, y)
                              << ", Linux " << native->at(x, y);
            }
        }
    }
    EXPECT_EQ(differentOutside, 0);
    // Both show the title in their row (the faces render a little differently).
    std::printf("pixels that differ in the title row: %d\n", differentInText);
}

TEST_F(WineGame, GamePlayedByHardDropsEndsInTheResultAndShiftQSavesAndQuits) {
    key("space");
    // Hard drops until the well is full and the result box comes.
    unsigned long box = 0;
    waitUntil(
        [&] {
            key("Up Up Up Up");
            box = waitForWindow("Finish", 0);
            return box != 0;
        },
        60000, 0);
    ASSERT_NE(box, 0u) << "no \"Finish\" box";
    runCommand("xdotool windowactivate --sync " + std::to_string(box) + " 2>/dev/null");
    key("Return");
    ASSERT_TRUE(waitUntil([&] { return waitForWindow("Finish", 0) == 0; }, 10000)) << "the box stayed";

    runCommand("xdotool windowactivate --sync " + std::to_string(window) + " 2>/dev/null");
    key("shift+q");
    runCommand("xdotool keyup shift q");
    EXPECT_EQ(game->waitExit(20000), std::optional<int>(0));

    // The ten keys of the parameter file, in their order.
    const std::string saved = game->file("hi-score.dat");
    std::vector<std::string> keys;
    std::istringstream records(saved);
    for (std::string record; std::getline(records, record, '/');) {
        keys.push_back(record.substr(0, record.find('=')));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"hi-lines", "hi-quads", "st-df", "st-ds", "st-dn", "st-cw",
                                              "st-ch", "st-wx", "st-wy", "st-fs"}))
        << saved;
}

} // namespace

// A program started from the desktop has no standard error: a save that fails is shown in a
// message box owned by the game window, which says which file and why.
TEST(WineGameNotices, AFailedSaveIsShownInABoxOwnedByTheGameWindow) {
    CXServer server;
    ASSERT_TRUE(server.start(true)) << server.reason();
    CWinePrefix prefix;
    ASSERT_TRUE(prefix.made()) << "no Wine prefix";
    CRun game({VK_WINE_RUN, VK_WINDOWS_EXE});
    // A file the game may not write over: Wine gives it the read-only attribute.
    const std::filesystem::path saved = game.folder() / "hi-score.dat";
    std::ofstream(saved) << "hi-lines=7/";
    std::filesystem::permissions(saved, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::group_read |
                                            std::filesystem::perms::others_read);
    ASSERT_TRUE(game.start());
    const unsigned long window = waitForWindow(ProgramTitle, 60000);
    ASSERT_NE(window, 0u) << game.file("output.txt");
    activate(window);
    pressKeys("shift+q");

    const unsigned long box = waitForOtherWindow(ProgramTitle, window, 20000);
    ASSERT_NE(box, 0u) << "no message box:\n" << game.file("output.txt");
    char owner[32];
    std::snprintf(owner, sizeof owner, "0x%lx", window);
    EXPECT_NE(runCommand("xprop -id " + std::to_string(box) + " WM_TRANSIENT_FOR").find(owner),
              std::string::npos)
        << "the box is not the game window's";
    EXPECT_NE(game.file("output.txt").find("varnel-kodrax: cannot save hi-score.dat: Permission denied"),
              std::string::npos)
        << game.file("output.txt");
    activate(box);
    pressKeys("Return");
    EXPECT_EQ(game.waitExit(20000), std::optional<int>(0));
    EXPECT_EQ(fileText(saved), "hi-lines=7/");
}

// The window turns translucent without the focus and opaque with it: twenty focus changes leave
// its size and what it saves as they were. (Wine draws the frame of a layered window itself, so
// the X window takes in the frame from the first focus loss on.)
TEST_F(WineGame, FocusChangesLeaveTheSizeAndTheSavedFileAlone) {
    // Another program's window to give the focus to: the Linux program, in a folder of its own.
    CRun other({VK_GAME_PATH});
    ASSERT_TRUE(other.start());
    const unsigned long otherWindow = waitForOtherWindow(ProgramTitle, window, 20000);
    ASSERT_NE(otherWindow, 0u) << other.file("output.txt");
    const auto changeFocus = [&](int times) {
        for (int change = 0; change < times; ++change) {
            activate(change % 2 == 0 ? otherWindow : window);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return settledWindowGeometry(window);
    };
    const CXGeometry before = changeFocus(2);
    const CXGeometry after = changeFocus(20);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);

    key("shift+q");
    ASSERT_EQ(game->waitExit(20000), std::optional<int>(0));
    const std::string saved = game->file("hi-score.dat");
    EXPECT_NE(saved.find("st-cw=250/st-ch=500/"), std::string::npos) << saved;
}

// The whole client shows the well at the cell size of the window: every row of cells looks like
// the one below it, except the title's row and the row above it.
int unpaintedPixels(const CPicture& picture, int cell) {
    int wrong = 0;
    for (int y = 0; y + cell < picture.height; ++y) {
        if (y / cell == 5 || y / cell == 6) {
            continue;
        }
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) != picture.at(x, y + cell)) {
                ++wrong;
            }
        }
    }
    return wrong;
}

bool frameMaximised(unsigned long window) {
    return runCommand("xprop -id " + std::to_string(window) + " _NET_WM_STATE").find("MAXIMIZED") !=
           std::string::npos;
}

// Waits for the game's handling of a maximise: twenty rows of square cells taller than 600
// pixels, the frame not maximised. `now` is the last geometry seen.
bool waitForTheGamesMaximise(unsigned long window, std::optional<CXGeometry>& now) {
    return waitUntil(
        [&] {
            now = windowGeometry(window);
            return now && now->height > 600 && now->height % 20 == 0 && now->width * 2 == now->height &&
                   !frameMaximised(window);
        },
        10000);
}

std::string maximiseReport(unsigned long window, const std::optional<CXGeometry>& now) {
    std::string report =
        now ? "the window is " + std::to_string(now->width) + " x " + std::to_string(now->height)
            : std::string("no window geometry");
    return report + (frameMaximised(window) ? ", its frame maximised" : "");
}

// A maximise by a double click on the caption gets the game's handling: the tallest window of
// whole cells the screen holds, centred and not maximised, painted all over. (The manager
// maximises the frame itself; Wine asks the program afterwards.)
TEST_F(WineGame, AMaximiseByTheCaptionGetsTheGamesHandlingAndIsPaintedWhole) {
    const CXGeometry before = settledWindowGeometry(window);
    runCommand("xdotool mousemove " + std::to_string(before.x + 60) + " " + std::to_string(before.y - 10) +
               " click --repeat 2 --delay 80 1");
    // Twenty rows of square cells, as tall as the screen allows; then the well no longer grows.
    std::optional<CXGeometry> now;
    ASSERT_TRUE(waitForTheGamesMaximise(window, now)) << maximiseReport(window, now);
    const CXGeometry grown = settledWindowGeometry(window);
    EXPECT_EQ(grown.height, now->height);
    EXPECT_LE(grown.height, 768);
    EXPECT_LE(std::abs(2 * grown.x + grown.width - 1024), 4) << "centred";
    const int cell = grown.height / 20;
    std::optional<CPicture> picture;
    ASSERT_TRUE(waitUntil(
        [&] { return (picture = windowPicture(window)).has_value() && unpaintedPixels(*picture, cell) == 0; },
        5000))
        << unpaintedPixels(*picture, cell) << " pixels do not show the well";
}

// Started maximised (a shortcut set to "Maximized"), the window is not maximised by the system
// but gets the game's handling, as a maximise of any other kind does.
TEST(WineGameMaximise, AProgramStartedMaximisedGetsTheGamesHandling) {
    CXServer server;
    ASSERT_TRUE(server.start(true)) << server.reason();
    CWinePrefix prefix;
    ASSERT_TRUE(prefix.made()) << "no Wine prefix";
    CRun game({VK_WINE_RUN, "start", "/wait", "/max", "/unix", VK_WINDOWS_EXE});
    ASSERT_TRUE(game.start());
    const unsigned long window = waitForWindow(ProgramTitle, 60000);
    ASSERT_NE(window, 0u) << game.file("output.txt");
    std::optional<CXGeometry> now;
    ASSERT_TRUE(waitForTheGamesMaximise(window, now)) << maximiseReport(window, now);
    std::optional<CPicture> picture;
    const int cell = now->height / 20;
    EXPECT_TRUE(waitUntil(
        [&] { return (picture = windowPicture(window)).has_value() && unpaintedPixels(*picture, cell) == 0; },
        5000))
        << unpaintedPixels(*picture, cell) << " pixels do not show the well";
    activate(window);
    pressKeys("shift+q");
    EXPECT_EQ(game.waitExit(20000), std::optional<int>(0));
}
