// The game's window under the player's hands: frame styles, sizes snapped to
// whole cells, the maximised size, translucency without the focus, and
// dragging the window by its client area.

#include "GameFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

using GameWindow = CGameTest;
using GameWindowManaged = CGameTest;
using GameWindowFrameCycle = CGameTest;
using GameWindowSmallest = CGameTest;

bool framed(unsigned long window) {
    const auto extents = frameExtents(window);
    if (!extents) {
        return false;
    }
    for (long e : *extents) {
        if (e != 0) {
            return true;
        }
    }
    return false;
}

// The client area after a frame change is where and as large as before.
void expectClientStill(const CXGeometry& before, const CXGeometry& after, int style) {
    EXPECT_EQ(after.x, before.x) << "style " << style;
    EXPECT_EQ(after.y, before.y) << "style " << style;
    EXPECT_EQ(after.width, 250) << "style " << style;
    EXPECT_EQ(after.height, 500) << "style " << style;
}

bool mapped(unsigned long window) {
    return runCommand("xwininfo -id " + std::to_string(window)).find("IsViewable") != std::string::npos;
}

} // namespace

// The frame as the window's outer rectangle shows it: a caption, a border only, or nothing.
enum class FrameSeen { Caption, Border, Nothing };

FrameSeen frameSeen(unsigned long window) {
    const CXGeometry client = windowGeometry(window).value_or(CXGeometry{});
    const CXGeometry outer = outerGeometry(window).value_or(client);
    const int side = client.x - outer.x;
    const int top = client.y - outer.y;
    return top > side ? FrameSeen::Caption : side > 0 ? FrameSeen::Border : FrameSeen::Nothing;
}

TEST_P(GameWindowFrameCycle, TabCyclesTheThreeFramesWithTheClientAreaStill) {
    const CXGeometry before = settledGeometry();
    for (int style : {1, 2, 0}) {
        key("Tab");
        if (managed()) {
            // The border-only frame: the manager's border, or the window's own where it gives none.
            const std::vector<FrameSeen> wanted = style == 0 ? std::vector{FrameSeen::Caption}
                                                  : style == 1
                                                      ? std::vector{FrameSeen::Border, FrameSeen::Nothing}
                                                      : std::vector{FrameSeen::Nothing};
            EXPECT_TRUE(waitUntil([&] {
                return std::find(wanted.begin(), wanted.end(), frameSeen(window)) != wanted.end();
            })) << "style "
                << style;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        expectClientStill(before, settledGeometry(), style);
        focus(window);
    }
}

// A busy window manager reframes the window late, after the program has put
// the client area back where it was; the place must still hold once it has.
TEST_P(GameWindowManaged, AFrameChangeTheManagerMakesLateKeepsTheClientAreaStill) {
    const CXGeometry before = settledGeometry();
    for (int style : {1, 2, 0}) {
        server.pauseManager(true);
        key("Tab");
        std::this_thread::sleep_for(std::chrono::milliseconds(style == 1 ? 300 : 700));
        server.pauseManager(false);
        EXPECT_TRUE(waitUntil([&] { return framed(window) == (style != 2); })) << "style " << style;
        expectClientStill(before, settledGeometry(), style);
        focus(window);
    }
}

// A resize from outside goes through the game's sizing step: whole cells.
TEST_P(GameWindow, AResizeSnapsToWholeCellsAndTheWellFollows) {
    runCommand("xdotool windowsize " + std::to_string(window) + " 287 541");
    EXPECT_TRUE(waitUntil([&] {
        const CXGeometry g = geometry();
        return g.width == 280 && g.height == 540;
    })) << geometry().width
        << " x " << geometry().height;
    CWell w;
    EXPECT_TRUE(waitForWell([&](const CWell& got) { return (w = got).count(CellKind::Empty) == 200; }))
        << (w.problems.empty() ? "" : w.problems.front());
    EXPECT_EQ(w.cellWidth, 28);
    EXPECT_EQ(w.cellHeight, 27);
}

TEST_P(GameWindowManaged, DraggingTheFrameCornerSnapsTheSizeToWholeCells) {
    const CXGeometry before = settledGeometry();
    // The grip at the right end of openbox's bottom handle.
    dragCornerUntilTheWindowGrows(before.width - 3, before.height + 3);
    const CXGeometry after = settledGeometry();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_GT(after.width, before.width);
    EXPECT_GT(after.height, before.height);
    EXPECT_EQ(after.width % 10, 0) << after.width;
    EXPECT_EQ(after.height % 20, 0) << after.height;
    CWell w;
    EXPECT_TRUE(waitForWell([&](const CWell& got) { return (w = got).count(CellKind::Empty) == 200; }))
        << (w.problems.empty() ? "" : w.problems.front());
}

// The maximise button gives the highest window whose whole frame the work area holds, not the
// maximised state; pressed again at that size it gives back the window of before. The saved
// place keeps the caption on the screen.
TEST_P(GameWindowManaged, MaximisingGivesTheHighestWindowTheWorkAreaHoldsAndAgainTheOldOne) {
    const CXGeometry before = settledGeometry();
    const CDesk d = desk();
    const std::vector<long> frame = frameExtents(window).value_or(std::vector<long>{0, 0, 0, 0});
    ASSERT_EQ(frame.size(), 4u);
    const int left = static_cast<int>(frame[0]);
    const int right = static_cast<int>(frame[1]);
    const int top = static_cast<int>(frame[2]);
    const int bottom = static_cast<int>(frame[3]);
    const int avail = d.workHeight - top - bottom;
    const int width = 10 * ((avail / 2) / 10);
    const int height = 20 * (avail / 20);
    const int outerTop = d.workTop + (d.workHeight - top - height - bottom) / 2;
    // A double click on openbox's title bar maximises.
    const auto maximise = [&] {
        focus(window);
        runCommand("xdotool mousemove " + at(60, -8) + " click --repeat 2 --delay 60 1");
    };
    const auto expectMaximised = [&] {
        EXPECT_TRUE(waitUntil([&] {
            const CXGeometry g = geometry();
            return g.width == width && g.height == height;
        })) << geometry().width
            << " x " << geometry().height << ", expected " << width << " x " << height;
        const CXGeometry g = settledGeometry();
        EXPECT_EQ(g.x - left, (d.screenWidth - left - width - right) / 2);
        EXPECT_EQ(g.y - top, outerTop);
        EXPECT_GE(g.y - top, d.workTop);
        EXPECT_LE(g.y + height + bottom, d.workTop + d.workHeight);
        EXPECT_EQ(runCommand("xprop -id " + std::to_string(window) + " _NET_WM_STATE").find("MAXIMIZED"),
                  std::string::npos)
            << "the window is not maximised but as high as the work area holds";
    };

    maximise();
    expectMaximised();
    maximise();
    EXPECT_TRUE(waitUntil([&] {
        const CXGeometry back = geometry();
        return back.x == before.x && back.y == before.y && back.width == 250 && back.height == 500;
    })) << geometry().x
        << "," << geometry().y << " " << geometry().width << " x " << geometry().height;
    maximise();
    expectMaximised();

    focus(window);
    key("shift+q");
    ASSERT_EQ(game->waitExit(5000), std::optional<int>(0));
    const auto records = parameterRecords(game->file("hi-score.dat").value_or(""));
    EXPECT_THAT(records,
                ::testing::Contains(std::pair<std::string, std::string>("st-wy", std::to_string(outerTop))));
    EXPECT_THAT(records,
                ::testing::Contains(std::pair<std::string, std::string>("st-ch", std::to_string(height))));
}

TEST_P(GameWindowManaged, MinimisingAndRestoringKeepTheSizeThePlaceAndTheWell) {
    const CXGeometry before = settledGeometry();
    const CDesk d = desk();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        runCommand("xdotool windowminimize --sync " + std::to_string(window));
        ASSERT_TRUE(waitUntil([&] { return !mapped(window); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        runCommand("xdotool windowactivate --sync " + std::to_string(window));
        ASSERT_TRUE(waitUntil([&] { return mapped(window); }));
        const CXGeometry after = settledGeometry();
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.y, before.y);
        EXPECT_EQ(after.width, 250);
        EXPECT_EQ(after.height, 500);
        CWell w;
        EXPECT_TRUE(waitForWell([&](const CWell& got) {
            w = got;
            return got.problems.empty() && got.count(CellKind::Empty) == 200 && got.cellWidth == 25 &&
                   got.cellHeight == 25;
        })) << (w.problems.empty() ? "" : w.problems.front());
    }

    // Ended while minimised, the game saves the last real size and place.
    runCommand("xdotool windowminimize --sync " + std::to_string(window));
    ASSERT_TRUE(waitUntil([&] { return !mapped(window); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(kill(game->pid(), SIGTERM), 0);
    ASSERT_EQ(game->waitExit(5000), std::optional<int>(0));
    const auto records = parameterRecords(game->file("hi-score.dat").value_or(""));
    const std::vector<std::pair<std::string, std::string>> expected{
        {"st-cw", "250"},
        {"st-ch", "500"},
        {"st-wx", std::to_string(before.x - d.side)},
        {"st-wy", std::to_string(before.y - d.topInset)},
    };
    for (const auto& record : expected) {
        EXPECT_THAT(records, ::testing::Contains(record));
    }
}

// However small the window is made from outside, its client keeps one pixel per cell.
TEST_P(GameWindowSmallest, TheClientNeverGetsSmallerThanOnePixelPerCell) {
    // The window manager is told the smallest size.
    EXPECT_NE(
        runCommand("xprop -id " + std::to_string(window) + " WM_NORMAL_HINTS").find("minimum size: 10 by 20"),
        std::string::npos);
    runCommand("xdotool windowsize " + std::to_string(window) + " 5 5");
    EXPECT_TRUE(waitUntil([&] {
        const CXGeometry g = geometry();
        return g.width == 10 && g.height == 20;
    })) << geometry().width
        << " x " << geometry().height;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const CXGeometry g = settledGeometry();
    EXPECT_EQ(g.width, 10);
    EXPECT_EQ(g.height, 20);
    focus(window);
    key("shift+q");
    ASSERT_EQ(game->waitExit(5000), std::optional<int>(0));
    EXPECT_NE(game->file("hi-score.dat").value_or("").find("st-cw=10/st-ch=20/"), std::string::npos)
        << game->file("hi-score.dat").value_or("");
}

// A damaged file's sizes and frame style start the window at the default size with the normal
// frame, and the next save mends the file.
TEST_P(GameWindow, ADamagedWindowSizeAndFrameStyleStartAtTheDefaults) {
    key("shift+q");
    ASSERT_EQ(game->waitExit(5000), std::optional<int>(0));
    for (const char* damaged :
         {"st-cw=0/st-ch=0/st-fs=99/", "st-cw=wide/st-ch=-5/st-fs=-5/", "st-cw=1/st-ch=1/st-fs=3/"}) {
        SCOPED_TRACE(damaged);
        std::ofstream(game->path("hi-score.dat"), std::ios::trunc) << damaged;
        CGameProcess next(game->directory());
        launch(next);
        const CXGeometry g = settledGeometry();
        EXPECT_EQ(g.width, 250);
        EXPECT_EQ(g.height, 500);
        if (managed()) {
            EXPECT_TRUE(framed(window)) << "the normal frame";
        }
        key("shift+q");
        ASSERT_EQ(next.waitExit(5000), std::optional<int>(0));
        const std::string saved = game->file("hi-score.dat").value_or("");
        EXPECT_NE(saved.find("st-cw=250/st-ch=500/"), std::string::npos) << saved;
        EXPECT_NE(saved.find("st-fs=0/"), std::string::npos) << saved;
    }
}

TEST_P(GameWindow, LosingTheFocusMakesItTranslucentAndRegainingItOpaque) {
    EXPECT_FALSE(cardinalProperty(window, "_NET_WM_WINDOW_OPACITY"));
    // Another program's window takes the focus: a second game.
    CGameProcess other;
    ASSERT_TRUE(other.start());
    const unsigned long otherWindow = windowOf(other, ProgramTitle);
    ASSERT_NE(otherWindow, 0u);
    focus(otherWindow);
    ASSERT_TRUE(waitUntil([&] { return cardinalProperty(window, "_NET_WM_WINDOW_OPACITY").has_value(); }));
    const double alpha =
        static_cast<double>(*cardinalProperty(window, "_NET_WM_WINDOW_OPACITY")) / 0xFFFFFFFFu * 255.0;
    EXPECT_NEAR(alpha, 180.0, 0.5);
    focus(window);
    EXPECT_TRUE(waitUntil([&] { return !cardinalProperty(window, "_NET_WM_WINDOW_OPACITY").has_value(); }));
}

TEST_P(GameWindow, ControlDragAndMiddleDragMoveTheWindow) {
    const CXGeometry start = settledGeometry();
    drag(1, 100, 100, 10, 4, 3, "ctrl");
    EXPECT_TRUE(waitUntil([&] { return geometry().x == start.x + 40 && geometry().y == start.y + 30; }))
        << geometry().x << "," << geometry().y;
    EXPECT_EQ(well().count(CellKind::Empty), 200) << "a drag is no click: no game starts";

    const CXGeometry moved = settledGeometry();
    drag(2, 50, 50, 10, -5, 2);
    EXPECT_TRUE(waitUntil([&] { return geometry().x == moved.x - 50 && geometry().y == moved.y + 20; }))
        << geometry().x << "," << geometry().y;
}

namespace {

// The game under the tiling manager i3, which gives the window its tile whatever size it asks.
using GameWindowTiled = CGameTest;

// The processor time the process has used so far, in clock ticks.
long processorTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    long ticks = 0;
    // Fields 14 and 15: user and system time.
    for (int i = 1; i <= 15 && in >> field; ++i) {
        if (i >= 14) {
            ticks += std::stol(field);
        }
    }
    return ticks;
}

} // namespace

// The tile is the client: the well takes the largest whole cells it holds, every pixel beyond
// the well is the empty cell's fill, the size is saved, and the game does not ask again and again.
TEST_P(GameWindowTiled, TheTileIsTheClientSizeWhollyPaintedAndSaved) {
    const CXGeometry tile = settledGeometry();
    ASSERT_GT(tile.width, 250);
    ASSERT_NE(tile.height % 20, 0) << "a tile of whole cells shows nothing";
    const int cellWidth = tile.width / 10;
    const int cellHeight = tile.height / 20;
    std::optional<CPicture> shot;
    EXPECT_TRUE(waitUntil([&] {
        shot = picture();
        return shot && shot->width == tile.width && shot->height == tile.height &&
               shot->at(tile.width - 1, tile.height - 1) == 0x202020u;
    })) << "the bottom right corner is painted";
    ASSERT_TRUE(shot);
    int unpainted = 0;
    for (int y = 20 * cellHeight; y < tile.height; ++y) {
        for (int x = 0; x < tile.width; ++x) {
            unpainted += shot->at(x, y) != 0x202020u ? 1 : 0;
        }
    }
    for (int y = 0; y < tile.height; ++y) {
        for (int x = 10 * cellWidth; x < tile.width; ++x) {
            unpainted += shot->at(x, y) != 0x202020u ? 1 : 0;
        }
    }
    EXPECT_EQ(unpainted, 0) << "pixels beyond the well not in the empty cell's fill";
    // The well's own last row of cells keeps its outline at the bottom.
    EXPECT_EQ(shot->at(5, 20 * cellHeight - 1), 0x303030u);

    // An idle game: no size asked again and again.
    const long ticksBefore = processorTicks(game->pid());
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    EXPECT_LT(processorTicks(game->pid()) - ticksBefore, sysconf(_SC_CLK_TCK) / 2);
    const CXGeometry still = geometry();
    EXPECT_EQ(still.width, tile.width);
    EXPECT_EQ(still.height, tile.height);

    key("shift+q");
    ASSERT_EQ(game->waitExit(5000), std::optional<int>(0));
    const std::string saved = game->file("hi-score.dat").value_or("");
    EXPECT_NE(
        saved.find("st-cw=" + std::to_string(tile.width) + "/st-ch=" + std::to_string(tile.height) + "/"),
        std::string::npos)
        << saved;
}

INSTANTIATE_TEST_SUITE_P(, GameWindow,
                         ::testing::Values(Manager::None, Manager::Openbox, Manager::Mutter, Manager::Kwin,
                                           Manager::Xfwm4, Manager::Awesome),
                         managerName);
// awesome keeps its title bar on windows that ask for none.
INSTANTIATE_TEST_SUITE_P(, GameWindowFrameCycle,
                         ::testing::Values(Manager::None, Manager::Openbox, Manager::Mutter, Manager::Kwin,
                                           Manager::Xfwm4),
                         managerName);
// KWin keeps a client of at least its own smallest size.
INSTANTIATE_TEST_SUITE_P(, GameWindowSmallest,
                         ::testing::Values(Manager::None, Manager::Openbox, Manager::Mutter, Manager::Xfwm4,
                                           Manager::Awesome),
                         managerName);
INSTANTIATE_TEST_SUITE_P(, GameWindowTiled, ::testing::Values(Manager::I3), managerName);
INSTANTIATE_TEST_SUITE_P(, GameWindowManaged, ::testing::Values(Manager::Openbox), managerName);
