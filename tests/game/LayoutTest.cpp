// Cell size from the client size, snapping, the dragged edge, the HUD font and overlay made at
// every layout, the narrowest window, maximising and minimising.
#include "GameFixture.h"
#include "diag/DebugOverlay.h"
#include "platform/draw/MulDiv.h"
#include "platform/window/WindowStyles.h"

using namespace platform;

class LayoutTest : public CGameTest {
protected:
    void SetUp() override { start(); }
    // One layout step; returns the new position and size.
    std::pair<Point, Size> layout(WParam edge, Point position, Size size) {
        game->layout(app(), edge, &position, &size);
        return {position, size};
    }
};

TEST_F(LayoutTest, SizesSnapToWholeCells) {
    struct CCase {
        Size proposed;
        std::int32_t cellWidth, cellHeight;
        Size snapped;
    };
    const CCase cases[] = {
        {{257, 514}, 25, 25, {250, 500}}, {{258, 515}, 26, 26, {260, 520}}, {{248, 495}, 25, 25, {250, 500}},
        {{247, 494}, 24, 24, {240, 480}}, {{250, 500}, 25, 25, {250, 500}}, {{0, 0}, 0, 0, {0, 0}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.proposed.width << " x " << c.proposed.height);
        const auto [position, size] = layout(0, {100, 100}, c.proposed);
        EXPECT_EQ(game->cellWidth, c.cellWidth);
        EXPECT_EQ(game->cellHeight, c.cellHeight);
        EXPECT_EQ(size, c.snapped);
        EXPECT_EQ(position, (Point{100, 100}));
    }
}

// The rounding must come out as the integer rule says for every size: a width rounds up from a
// remainder of 8, a height from a remainder of 15.
TEST_F(LayoutTest, CellSizeMatchesTheIntegerRuleForEverySize) {
    for (std::int32_t n = 0; n <= 1200; ++n) {
        layout(0, {0, 0}, {n, 2 * n});
        ASSERT_EQ(game->cellWidth, (2 * n + 5) / 20) << "width " << n;
        ASSERT_EQ(game->cellHeight, (2 * n + 5) / 20) << "height " << 2 * n;
        layout(0, {0, 0}, {n, 2 * n + 1});
        ASSERT_EQ(game->cellHeight, (2 * n + 1 + 5) / 20) << "height " << 2 * n + 1;
    }
}

TEST_F(LayoutTest, TheEdgeOppositeTheDraggedOneStays) {
    struct CCase {
        WParam edge;
        Point expected;
    };
    const CCase cases[] = {
        {WMSZ_LEFT, {107, 100}},   {WMSZ_RIGHT, {100, 100}},      {WMSZ_TOP, {100, 114}},
        {WMSZ_TOPLEFT, {107, 114}}, {WMSZ_TOPRIGHT, {100, 114}},  {WMSZ_BOTTOM, {100, 100}},
        {WMSZ_BOTTOMLEFT, {107, 100}}, {WMSZ_BOTTOMRIGHT, {100, 100}}, {0, {100, 100}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge);
        const auto [position, size] = layout(c.edge, {100, 100}, {257, 514});
        EXPECT_EQ(position, c.expected);
        EXPECT_EQ(size, (Size{250, 500}));
    }
    // Nothing moves when the size already fits.
    EXPECT_EQ(layout(WMSZ_TOPLEFT, {100, 100}, {250, 500}).first, (Point{100, 100}));
}

TEST_F(LayoutTest, DraggingAnEdgeThroughTheWindowSnapsTheRectangle) {
    const Rect before = ws.getWindowRect(handle());
    const Rect proposed{before.left - 7, before.top, before.right, before.bottom + 14};
    const Rect result = ws.userSizing(handle(), WMSZ_BOTTOMLEFT, proposed);
    EXPECT_EQ(result.right, before.right);
    EXPECT_EQ(result.left, before.left);
    EXPECT_EQ(app()->getClientSize(), (Size{250, 500}));
}

TEST_F(LayoutTest, FontAndTextMetricsFollowTheCellHeight) {
    struct CCase {
        std::int32_t clientHeight;
        std::int32_t pointSize;
    };
    for (const CCase c : {CCase{500, 9}, CCase{720, 12}, CCase{40, 1}, CCase{20, 1}}) {
        SCOPED_TRACE(c.clientHeight);
        layout(0, {0, 0}, {250, c.clientHeight});
        EXPECT_EQ(game->overlay->pointSize, c.pointSize);
        EXPECT_EQ(game->hudLogFont.height, -mulDiv(c.pointSize, CGameMain::verticalResolution(), 72));
        EXPECT_EQ(game->hudLogFont.faceName, "Times New Roman");
        EXPECT_EQ(game->hudLogFont.weight, 400);
        ASSERT_NE(game->hudFont, nullptr);
        EXPECT_EQ(game->hudFont->description().height, game->hudLogFont.height);

        CDrawContext dc;
        dc.selectFont(game->hudFont.get());
        const TextExtent quads = dc.textExtent("QUADS");
        EXPECT_EQ(game->counterOffsetX, quads.cx + (3 * quads.cx) / 20);
        EXPECT_EQ(game->secondLineY, quads.cy - (3 * quads.cy) / 10);
    }
}

TEST_F(LayoutTest, ANewOverlayAtEveryLayoutKeepsOnlyTheSwitches) {
    EXPECT_EQ(game->overlay->pointSize, 9);
    EXPECT_FALSE(game->overlay->showStatus);
    EXPECT_FALSE(game->overlay->showInfo);
    game->overlay->showStatus = true;
    game->overlay->showInfo = true;
    game->overlay->eventCount = 5;
    layout(0, {0, 0}, {257, 514});
    EXPECT_TRUE(game->overlay->showStatus);
    EXPECT_TRUE(game->overlay->showInfo);
    EXPECT_EQ(game->overlay->eventCount, 0);
    EXPECT_EQ(game->overlay->statusText, "250 , 500 ( 1024 , 768 )[ 9pt ]");

    // The next key keeps ten bytes of the size line from its sixth byte on.
    press('A');
    EXPECT_EQ(game->overlay->statusText, "res: 0 500 ( 102 key: 41 ( 0 )");

    // With the status line off the size line is not set.
    game->overlay->showStatus = false;
    layout(0, {0, 0}, {360, 720});
    EXPECT_EQ(game->overlay->statusText, "debug mode on");
}

TEST_F(LayoutTest, AKnownMinimumWidthIsNeverUndercut) {
    game->minClientWidth = 120;
    game->minCellWidth = 12;
    const auto [position, size] = layout(0, {0, 0}, {100, 200});
    EXPECT_EQ(game->cellWidth, 12);
    EXPECT_EQ(size, (Size{120, 200}));
}

TEST_F(LayoutTest, ResizingAtUsualWidthsLooksForNoMinimum) {
    game->onSize(app(), 257, 514);
    EXPECT_EQ(app()->getClientSize(), (Size{250, 500}));
    EXPECT_EQ(ws.getClientRect(handle()).width(), 250);
    EXPECT_EQ(game->minClientWidth, 0);
    EXPECT_EQ(game->minCellWidth, 0);
}

TEST_F(LayoutTest, MaximisingGivesAScreenHighWindowInstead) {
    // 768 - 30 - 19 + 15 = 734 pixels available: 36-pixel cells.
    ws.userSysCommand(handle(), SC_MAXIMIZE);
    EXPECT_FALSE(ws.isMaximized(handle()));
    EXPECT_EQ(app()->getClientSize(), (Size{360, 720}));
    EXPECT_EQ(game->cellWidth, 36);
    EXPECT_EQ(game->cellHeight, 36);
    const Rect outer = ws.getWindowRect(handle());
    EXPECT_EQ(outer.left, (1024 - 8 - 360) / 2);
    EXPECT_FALSE(game->onMaximize(app()));
}

TEST_F(LayoutTest, MinimisingGoesAhead) {
    EXPECT_TRUE(game->onMinimize(app()));
    ws.userSysCommand(handle(), SC_MINIMIZE);
    EXPECT_TRUE(ws.isMinimized(handle()));
}

// A window system whose windows cannot become narrower than a given outer width.
class CNarrowLimitWindowSystem : public headless::CHeadlessWindowSystem {
public:
    explicit CNarrowLimitWindowSystem(std::int32_t minOuterWidth) : minWidth(minOuterWidth) {}
    bool setWindowPos(WindowHandle window, WindowHandle insertAfter, std::int32_t x, std::int32_t y,
                      std::int32_t width, std::int32_t height, std::uint32_t flags) override {
        if ((flags & SWP_NOSIZE) == 0 && width < minWidth) {
            width = minWidth;
        }
        return CHeadlessWindowSystem::setWindowPos(window, insertAfter, x, y, width, height, flags);
    }

private:
    std::int32_t minWidth;
};

// The cells grow a pixel at a time until ten of them fill the narrowest client area the
// window system allows (117 pixels with 4-pixel frames): 12-pixel cells, 120 pixels.
TEST(LayoutMinimumTest, TheNarrowestWindowIsFoundAndKept) {
    CScratchDirectory scratch;
    CNarrowLimitWindowSystem ws(125);
    CWindowSystemScope scope(ws);
    std::vector<std::string> music;
    CScriptedGame game(std::make_unique<CRecordingMusic>(&music));
    ASSERT_TRUE(game.windowCreated);

    game.onSize(game.window.get(), 100, 200);
    EXPECT_EQ(game.minCellWidth, 12);
    EXPECT_EQ(game.minClientWidth, 120);
    EXPECT_EQ(game.cellWidth, 12);
    EXPECT_EQ(game.window->getClientSize(), (Size{120, 200}));
    EXPECT_EQ(ws.getClientRect(game.window->getWindowHandle()).width(), 120);

    Point position{0, 0};
    Size size{100, 200};
    game.layout(game.window.get(), 0, &position, &size);
    EXPECT_EQ(size, (Size{120, 200}));
}
