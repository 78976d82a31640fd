// The game under the window managers of the common desktops (mutter, KWin,
// xfwm4 with its compositor, awesome, fluxbox, icewm) beside openbox, and on
// screens of every colour depth.

#include "GameFixture.h"
#include "tests/support/ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using ManagerMatrix = CGameTest;
using ManagerMatrixBorderFrame = CGameTest;
using ManagerMatrixHeldMaximised = CGameTest;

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
        if (key == "st-wx") {
            x = value;
        }
        if (key == "st-wy") {
            y = value;
        }
    }
    return x + "," + y;
}

} // namespace

// The first place is the one minimising and restoring give back, and the saved
// place brings the window back to it at every start, not one frame lower or
// further right each time.
TEST_P(ManagerMatrix, TheSavedPlaceGivesTheSameWindowPlaceAtEveryStartAndThroughMinimiseAndRestore) {
    const CXGeometry first = settledGeometry();
    runCommand("xdotool windowminimize --sync " + std::to_string(window));
    ASSERT_TRUE(waitUntil([&] { return !mapped(window); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    runCommand("xdotool windowactivate --sync " + std::to_string(window));
    ASSERT_TRUE(waitUntil([&] { return mapped(window); }));
    EXPECT_EQ(place(settledGeometry()), place(first)) << "after minimise and restore";

    // Moved away from the centre, quit, and started again twice.
    drag(1, 100, 100, 10, -6, -3, "ctrl");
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

// The border-only frame has a border and no title bar on the desktops that
// have one (the manager's, or the window's own where the manager gives none),
// the client area stays where it was, and the frame's corner resizes the window
// to whole cells.
TEST_P(ManagerMatrixBorderFrame, HasABorderAndNoTitleBarAndResizesFromItsCorner) {
    const CXGeometry before = settledGeometry();
    key("Tab");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const CXGeometry client = settledGeometry();
    EXPECT_EQ(place(client), place(before));
    // The manager may still be taking its old frame away: the frame is read until its insets
    // settle (as they must), or a few seconds have passed.
    std::optional<CXGeometry> outer;
    waitUntil([&] {
        outer = outerGeometry(window);
        return outer && client.y - outer->y == client.x - outer->x;
    });
    ASSERT_TRUE(outer);
    const int side = client.x - outer->x;
    EXPECT_EQ(client.y - outer->y, side) << "no title bar";
    EXPECT_EQ(outer->width, client.width + 2 * side);
    if (side == 0) {
        std::optional<CPicture> shot;
        EXPECT_TRUE(waitUntil([&] {
            shot = picture();
            return shot && shot->width == 250 && shot->at(0, 0) == 0x909090u &&
                   shot->at(249, 499) == 0x909090u && shot->at(125, 0) == 0x909090u &&
                   shot->at(0, 250) == 0x909090u;
        })) << "the window's own border";
    }
    // The bottom right corner: the manager's frame, or the window's own band.
    const int grip = side == 0 ? -2 : side / 2;
    dragCornerUntilTheWindowGrows(before.width + grip, before.height + grip);
    // A manager that resizes the window itself lets the window snap once the edge is let go.
    EXPECT_TRUE(waitUntil([&] {
        const CXGeometry g = geometry();
        return g.width % 10 == 0 && g.height % 20 == 0;
    })) << place(geometry());
    const CXGeometry after = settledGeometry();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_GT(after.width, before.width);
    EXPECT_GT(after.height, before.height);
    EXPECT_EQ(after.width % 10, 0) << after.width;
    EXPECT_EQ(after.height % 20, 0) << after.height;
    EXPECT_EQ(well().count(CellKind::Falling), 0) << "a press on the border starts no game";
}

// Another program's window stands on the desktop; every frame change keeps the
// focus on the game, which stays opaque and goes on answering keys.
TEST_P(ManagerMatrix, EveryFrameChangeKeepsTheFocusAndTheKeys) {
    CChildProcess other(toolCommand({"xmessage", "-geometry", "+0+0", "another program"}));
    ASSERT_TRUE(other.started());
    const auto active = [&] {
        const std::string out = runCommand("xprop -root _NET_ACTIVE_WINDOW");
        const std::size_t hash = out.find("# ");
        return hash == std::string::npos ? 0ul : std::stoul(out.substr(hash + 2), nullptr, 16);
    };
    // The other window has come and taken the focus before the game takes it back.
    unsigned long otherWindow = 0;
    ASSERT_TRUE(waitUntil([&] { return (otherWindow = findWindowByTitle("xmessage")) != 0; }));
    focus(otherWindow);
    focus(window);
    ASSERT_TRUE(waitUntil([&] { return active() == window; })) << active();
    for (int change = 1; change <= 6; ++change) {
        SCOPED_TRACE(change);
        key("Tab");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        EXPECT_TRUE(waitUntil([&] { return active() == window; }, 2000)) << active();
        EXPECT_FALSE(cardinalProperty(window, "_NET_WM_WINDOW_OPACITY")) << "translucent";
    }
    key("x");
    EXPECT_EQ(fallingPiece().size(), 4u) << "the key starts a game";
    other.finish();
}

// A manager that keeps the window maximised although the game asks for its own
// size (awesome) holds it at its size: that is the client size, every pixel of
// it is painted, and it is saved.
TEST_P(ManagerMatrixHeldMaximised, TheHeldSizeIsTheClientSizeWhollyPaintedAndSaved) {
    const CXGeometry before = settledGeometry();
    askMaximise(window);
    ASSERT_TRUE(waitUntil([&] { return geometry().width > 2 * before.width; })) << place(geometry());
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const CXGeometry held = settledGeometry();
    EXPECT_NE(runCommand("xprop -id " + std::to_string(window) + " _NET_WM_STATE").find("MAXIMIZED_HORZ"),
              std::string::npos);
    std::optional<CPicture> shot;
    EXPECT_TRUE(waitUntil([&] {
        shot = picture();
        return shot && shot->width == held.width && shot->height == held.height &&
               shot->at(held.width - 1, held.height - 1) == 0x202020u &&
               shot->at(held.width - 1, held.height / 2) != 0u;
    })) << "the bottom right corner is painted";
    ASSERT_TRUE(shot);
    const int cellWidth = held.width / 10;
    const int cellHeight = held.height / 20;
    int unpainted = 0;
    for (int y = 0; y < held.height; ++y) {
        for (int x = 10 * cellWidth; x < held.width; ++x) {
            unpainted += shot->at(x, y) != 0x202020u ? 1 : 0;
        }
    }
    for (int y = 20 * cellHeight; y < held.height; ++y) {
        for (int x = 0; x < held.width; ++x) {
            unpainted += shot->at(x, y) != 0x202020u ? 1 : 0;
        }
    }
    EXPECT_EQ(unpainted, 0) << "pixels beyond the well not in the empty cell's fill";
    key("shift+q");
    ASSERT_EQ(game->waitExit(5000), std::optional<int>(0));
    const std::string saved = game->file("hi-score.dat").value_or("");
    EXPECT_NE(
        saved.find("st-cw=" + std::to_string(held.width) + "/st-ch=" + std::to_string(held.height) + "/"),
        std::string::npos)
        << saved;
}

INSTANTIATE_TEST_SUITE_P(, ManagerMatrixHeldMaximised, ::testing::Values(Manager::Awesome), managerName);

// The icon is chosen by the caption the manager really gives the normal frame
// (the small one for a caption at most 14 pixels higher than the frame is
// wide), and the desktop's icon list holds both icons, the chosen one first.
TEST_P(ManagerMatrix, TheIconFollowsTheRealCaptionAndBothIconsAreListed) {
    const std::vector<long> extents = frameExtents(window).value_or(std::vector<long>{0, 0, 0, 0});
    ASSERT_EQ(extents.size(), 4u);
    const long side = extents[0];
    const long caption = extents[2] - side;
    const std::string first = caption - side <= 14 ? "Icon (14 x 14)" : "Icon (32 x 32)";
    std::string icons;
    EXPECT_TRUE(waitUntil([&] {
        icons = runCommand("xprop -id " + std::to_string(window) + " _NET_WM_ICON");
        return icons.find("Icon (") == icons.find(first) && icons.find(first) != std::string::npos;
    })) << "caption "
        << caption << ", frame " << side << ": " << icons.substr(0, 60);
    EXPECT_NE(icons.find("Icon (32 x 32)"), std::string::npos);
    EXPECT_NE(icons.find("Icon (14 x 14)"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(, ManagerMatrix,
                         ::testing::Values(Manager::Openbox, Manager::Mutter, Manager::Kwin, Manager::Xfwm4,
                                           Manager::Awesome, Manager::Fluxbox, Manager::Icewm),
                         managerName);

INSTANTIATE_TEST_SUITE_P(, ManagerMatrixBorderFrame,
                         ::testing::Values(Manager::Openbox, Manager::Mutter, Manager::Kwin, Manager::Xfwm4,
                                           Manager::Icewm),
                         managerName);

namespace {

// The game on a screen of the depth the parameter gives, without a manager.
class ManagerMatrixScreenDepth : public ::testing::TestWithParam<int> {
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
TEST_P(ManagerMatrixScreenDepth, TheWindowShowsThePictureOrOneLineSaysWhyNot) {
    ASSERT_TRUE(server.start(Manager::None, CScreenMode{1024, 768, GetParam()})) << server.reason();
    CGameProcess game;
    ASSERT_TRUE(game.start());
    unsigned long window = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (window == 0 && std::chrono::steady_clock::now() < deadline) {
        if (game.waitExit(50)) {
            break;
        }
        window = findWindowByTitle(ProgramTitle);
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
            if (std::abs(channelOf(got, shift) - channelOf(wanted, shift)) > tolerance) {
                return false;
            }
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

INSTANTIATE_TEST_SUITE_P(, ManagerMatrixScreenDepth, ::testing::Values(8, 16, 24, 30), depthName);
