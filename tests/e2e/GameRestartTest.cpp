// Quitting with Shift+Q saves the session's values; the next start in the same
// directory brings back the window's size, place and frame and the look.

#include "GameFixture.h"

#include <chrono>
#include <thread>

namespace {

using GameRestart = CGameTest;

} // namespace

TEST_P(GameRestart, QuitSavesTheSessionAndTheNextStartRestoresIt) {
    const CDesk normalFrame = desk();
    key("x");
    ASSERT_EQ(fallingPiece().size(), 4u);
    key("t e r");
    ASSERT_TRUE(waitForFile("hi-score.dat", "st-df=1/st-ds=1/st-dn=1/"));
    runCommand("xdotool windowsize " + std::to_string(window) + " 300 600");
    ASSERT_TRUE(waitUntil([&] { return geometry().width == 300 && geometry().height == 600; }));
    focus(window);
    const CXGeometry g0 = settledGeometry();
    drag(2, 60, 60, 6, -5, -4);
    ASSERT_TRUE(waitUntil([&] { return geometry().x == g0.x - 30 && geometry().y == g0.y - 24; }));
    focus(window);
    key("Tab");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const CXGeometry session = settledGeometry();
    focus(window);

    key("shift+q");
    EXPECT_EQ(game->waitExit(5000), std::optional<int>(0));
    const auto records = parameterRecords(game->file("hi-score.dat").value_or(""));
    // The window is put back to the normal frame before the save, keeping the client area still.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"hi-lines", "0"},
        {"hi-quads", "0"},
        {"st-df", "1"},
        {"st-ds", "1"},
        {"st-dn", "1"},
        {"st-cw", "300"},
        {"st-ch", "600"},
        {"st-wx", std::to_string(session.x - normalFrame.side)},
        {"st-wy", std::to_string(session.y - normalFrame.topInset)},
        {"st-fs", "1"},
    };
    EXPECT_EQ(records, expected);

    CGameProcess second(game->directory());
    launch(second);
    const CXGeometry restored = settledGeometry();
    EXPECT_EQ(restored.width, 300);
    EXPECT_EQ(restored.height, 600);
    if (managed()) {
        const auto extents = frameExtents(window);
        ASSERT_TRUE(extents && extents->size() == 4);
        EXPECT_EQ((*extents)[2], (*extents)[0]) << "the border-only frame: no title bar";
    }
    key("x");
    looks.cellStyle = 1;
    looks.shadowMode = 1;
    looks.nextMode = 1;
    CWell w;
    EXPECT_TRUE(waitForWell([&](const CWell& got) {
        w = got;
        return got.problems.empty() && got.count(CellKind::Falling) == 4 &&
               got.colourOf(CellKind::Shadow) == 8;
    })) << (w.problems.empty() ? "" : w.problems.front());
    const auto falling = w.cellsOf(CellKind::Falling);
    ASSERT_FALSE(falling.empty());
    EXPECT_TRUE(w.cell(falling[0].first, falling[0].second).look->bevelled);
    key("shift+q");
    EXPECT_EQ(second.waitExit(5000), std::optional<int>(0));
}

// The window reports its first size only once it stands at the saved place,
// so the size handling, which reads the place back, keeps that place.
TEST_P(GameRestart, TheNextStartRestoresThePosition) {
    const CXGeometry g0 = settledGeometry();
    drag(2, 60, 60, 6, -5, -4);
    ASSERT_TRUE(waitUntil([&] { return geometry().x == g0.x - 30 && geometry().y == g0.y - 24; }));
    const CXGeometry session = settledGeometry();
    focus(window);
    key("shift+q");
    ASSERT_EQ(game->waitExit(5000), std::optional<int>(0));
    CGameProcess second(game->directory());
    launch(second);
    const CXGeometry restored = settledGeometry();
    EXPECT_EQ(restored.x, session.x);
    EXPECT_EQ(restored.y, session.y);
}

INSTANTIATE_TEST_SUITE_P(, GameRestart, noneAndOpenbox(), managerName);
