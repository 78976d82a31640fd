// Cell size from the client size, snapping, the dragged edge, the HUD font and overlay made at
// every layout, the narrowest window, maximising and minimising.
#include "diag/DebugOverlay.h"
#include "platform/draw/MulDiv.h"
#include "platform/window/WindowStyles.h"
#include "tests/support/HeadlessGame.h"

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
        {{257, 514}, 25, 25, {250, 500}},
        {{258, 515}, 26, 26, {260, 520}},
        {{248, 495}, 25, 25, {250, 500}},
        {{247, 494}, 24, 24, {240, 480}},
        {{250, 500}, 25, 25, {250, 500}},
        // Never below one pixel per cell.
        {{0, 0}, 1, 1, {10, 20}},
        {{5, 5}, 1, 1, {10, 20}},
        {{1, 1}, 1, 1, {10, 20}},
        {{-40, 300}, 1, 15, {10, 300}},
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
// remainder of 8, a height from a remainder of 15; no cell is less than a pixel.
TEST_F(LayoutTest, CellSizeMatchesTheIntegerRuleForEverySize) {
    for (std::int32_t n = 0; n <= 1200; ++n) {
        layout(0, {0, 0}, {n, 2 * n});
        ASSERT_EQ(game->cellWidth, std::max(1, (2 * n + 5) / 20)) << "width " << n;
        ASSERT_EQ(game->cellHeight, std::max(1, (2 * n + 5) / 20)) << "height " << 2 * n;
        layout(0, {0, 0}, {n, 2 * n + 1});
        ASSERT_EQ(game->cellHeight, std::max(1, (2 * n + 1 + 5) / 20)) << "height " << 2 * n + 1;
    }
}

TEST_F(LayoutTest, TheEdgeOppositeTheDraggedOneStays) {
    struct CCase {
        WParam edge;
        Point expected;
    };
    const CCase cases[] = {
        {WMSZ_LEFT, {107, 100}},       {WMSZ_RIGHT, {100, 100}},       {WMSZ_TOP, {100, 114}},
        {WMSZ_TOPLEFT, {107, 114}},    {WMSZ_TOPRIGHT, {100, 114}},    {WMSZ_BOTTOM, {100, 100}},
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

// Point size: the cell height times 0.36, whole points, at least 1; character height at 96
// pixels per inch: points x 96 / 72, rounded.
TEST_F(LayoutTest, FontFollowsTheCellHeight) {
    struct CCase {
        std::int32_t clientHeight;
        std::int32_t pointSize;
        std::int32_t fontHeight;
    };
    // Cells of 25, 36, 2 and 1 pixels.
    for (const CCase c : {CCase{500, 9, -12}, CCase{720, 12, -16}, CCase{40, 1, -1}, CCase{20, 1, -1}}) {
        SCOPED_TRACE(c.clientHeight);
        layout(0, {0, 0}, {250, c.clientHeight});
        EXPECT_EQ(game->overlay->pointSize, c.pointSize);
        EXPECT_EQ(game->hudLogFont.height, c.fontHeight);
        EXPECT_EQ(game->hudLogFont.faceName, "Times New Roman");
        EXPECT_EQ(game->hudLogFont.weight, 400);
        ASSERT_NE(game->hudFont, nullptr);
        EXPECT_EQ(game->hudFont->description().height, c.fontHeight);
    }
}

// The counter values start at the width of "QUADS" plus 15 percent, the second line at its
// height less 30 percent, each in whole pixels rounded down. In the serif face "QUADS" is
// 9 + 9 + 9 + 9 + 7 = 43 by 11 + 3 = 14 pixels at 12 pixels, and 4 x 12 + 9 = 57 by 14 + 3 = 17
// at 16 pixels.
TEST_F(LayoutTest, CounterPlacesFollowTheSizeOfTheWordQuads) {
    struct CCase {
        std::int32_t clientHeight;
        TextExtent quads;
        std::int32_t counterOffsetX;
        std::int32_t secondLineY;
    };
    for (const CCase c : {CCase{500, {43, 14}, 43 + 6, 14 - 4}, CCase{720, {57, 17}, 57 + 8, 17 - 5}}) {
        SCOPED_TRACE(c.clientHeight);
        layout(0, {0, 0}, {250, c.clientHeight});
        ASSERT_NE(game->hudFont, nullptr);
        ASSERT_EQ(game->hudFont->extent("QUADS"), c.quads) << "the serif face's metrics";
        EXPECT_EQ(game->counterOffsetX, c.counterOffsetX);
        EXPECT_EQ(game->secondLineY, c.secondLineY);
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

// The work area is 738 pixels high; with the 23-pixel top and 4-pixel bottom of the frame, 711
// are left for the client: 35-pixel cells, the whole frame centred in the work area.
TEST_F(LayoutTest, MaximisingGivesTheHighestWindowTheWorkAreaHoldsAndAgainGivesTheOldOneBack) {
    const Rect before = ws.getWindowRect(handle());
    ws.userSysCommand(handle(), SC_MAXIMIZE);
    EXPECT_FALSE(ws.isMaximized(handle()));
    EXPECT_EQ(app()->getClientSize(), (Size{350, 700}));
    EXPECT_EQ(game->cellWidth, 35);
    EXPECT_EQ(game->cellHeight, 35);
    const Rect outer = ws.getWindowRect(handle());
    EXPECT_EQ(outer, (Rect{333, 5, 333 + 358, 5 + 727}));

    ws.userSysCommand(handle(), SC_MAXIMIZE);
    EXPECT_EQ(app()->getClientSize(), (Size{250, 500}));
    EXPECT_EQ(ws.getWindowRect(handle()), before);
    EXPECT_EQ(game->cellWidth, 25);

    // A third time maximises again.
    ws.userSysCommand(handle(), SC_MAXIMIZE);
    EXPECT_EQ(app()->getClientSize(), (Size{350, 700}));
    EXPECT_FALSE(game->onMaximize(app()));
}

// Two monitors: the primary 1024 x 768 with a 30-pixel bar at the bottom, and right of it a
// 1280 x 1024 one with a 24-pixel bar at the top.
class LayoutTwoMonitorTest : public CGameTest {
protected:
    LayoutTwoMonitorTest() : CGameTest(twoMonitors()) {}
    void SetUp() override { start(); }
    static headless::CHeadlessConfig twoMonitors() {
        headless::CHeadlessConfig config;
        config.monitors = {MonitorInfo{{0, 0, 1024, 768}, {0, 0, 1024, 738}},
                           MonitorInfo{{1024, 0, 2304, 1024}, {1024, 24, 2304, 1024}}};
        return config;
    }
};

// Maximised on the second monitor, the window takes that monitor's work area: 1000 pixels high,
// 973 of them for the client inside the 23-pixel top and 4-pixel bottom of the frame, so the
// client is 480 x 960 (cells of 48); the 488 x 987 frame is centred in the work area, at
// 1024 + (1280 - 488) / 2 = 1420 and 24 + (1000 - 987) / 2 = 30.
TEST_F(LayoutTwoMonitorTest, MaximisingUsesTheWorkAreaOfTheMonitorHoldingTheWindow) {
    app()->setWindowPosition(1500, 200);
    ASSERT_EQ(ws.getWindowRect(handle()).left, 1500);
    ws.userSysCommand(handle(), SC_MAXIMIZE);
    EXPECT_EQ(app()->getClientSize(), (Size{480, 960}));
    EXPECT_EQ(game->cellHeight, 48);
    EXPECT_EQ(ws.getWindowRect(handle()), (Rect{1420, 30, 1420 + 488, 30 + 987}));
}

// The smallest tracking size is the window of a client with one pixel per cell: 10 x 20 inside
// frames of 4 and a caption of 19; a larger one asked of the game stays.
TEST_F(LayoutTest, TheSmallestWindowHoldsOnePixelPerCell) {
    MinMaxInfo info{};
    ws.sendMessage(handle(), WM_GETMINMAXINFO, 0, lParamFromPointer(&info));
    EXPECT_EQ(info.minTrackSize, (Point{18, 47}));
    info.minTrackSize = {100, 30};
    ws.sendMessage(handle(), WM_GETMINMAXINFO, 0, lParamFromPointer(&info));
    EXPECT_EQ(info.minTrackSize, (Point{100, 47}));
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
    CScratchWorkingDirectory scratch;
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

// On a desktop of 192 pixels per inch the HUD's point sizes come out twice as many pixels high.
class LayoutHighResolutionTest : public CGameTest {
protected:
    LayoutHighResolutionTest() : CGameTest(highResolution()) {}
    void SetUp() override { start(); }
    static headless::CHeadlessConfig highResolution() {
        headless::CHeadlessConfig config;
        config.logicalPixelsPerInchY = 192;
        return config;
    }
};

TEST_F(LayoutHighResolutionTest, TheHudFontFollowsTheDesktopsResolution) {
    EXPECT_EQ(game->overlay->pointSize, 9);
    EXPECT_EQ(game->hudLogFont.height, -24);
    Point position{0, 0};
    Size size{250, 720};
    game->layout(app(), 0, &position, &size);
    EXPECT_EQ(game->overlay->pointSize, 12);
    EXPECT_EQ(game->hudLogFont.height, -32);
    ASSERT_NE(game->hudFont, nullptr);
    EXPECT_EQ(game->hudFont->description().height, -32);
}

// A window system that keeps every window's client at one size, as a tiling window manager does
// (frames of 4 and 19 pixels around it), and counts the sizes asked of it.
class CTilingWindowSystem : public headless::CHeadlessWindowSystem {
public:
    explicit CTilingWindowSystem(Size tileClient) : tile(tileClient) {}
    bool setWindowPos(WindowHandle window, WindowHandle insertAfter, std::int32_t x, std::int32_t y,
                      std::int32_t width, std::int32_t height, std::uint32_t flags) override {
        if ((flags & SWP_NOSIZE) == 0) {
            ++sizeRequests;
            width = tile.width + 8;
            height = tile.height + 27;
        }
        return CHeadlessWindowSystem::setWindowPos(window, insertAfter, x, y, width, height, flags);
    }
    Size tile;
    int sizeRequests = 0;
};

// The size kept is the client's: stored, in the back buffer, and laid out as the largest whole
// cells it holds; what is beyond the well is painted as an empty cell's fill; it is not asked
// for again and again.
TEST(LayoutTilingTest, ASizeTheWindowSystemKeepsIsTheClientSize) {
    CScratchWorkingDirectory scratch;
    CTilingWindowSystem ws({508, 728});
    CWindowSystemScope scope(ws);
    std::vector<std::string> music;
    CScriptedGame game(std::make_unique<CRecordingMusic>(&music));
    ASSERT_TRUE(game.windowCreated);
    CAppWindow& app = *game.window;

    EXPECT_EQ(app.getClientSize(), (Size{508, 728}));
    EXPECT_EQ(game.cellWidth, 50);
    EXPECT_EQ(game.cellHeight, 36);
    const int requests = ws.sizeRequests;
    ws.sendMessage(app.getWindowHandle(), WM_SIZE, SIZE_RESTORED, makeLParam(508, 728));
    EXPECT_LE(ws.sizeRequests - requests, 2) << "each size report asks once, not again and again";
    EXPECT_EQ(app.getClientSize(), (Size{508, 728}));

    app.redraw();
    const CSurface& shown = ws.framebuffer(app.getWindowHandle());
    ASSERT_EQ(shown.width(), 508);
    ASSERT_EQ(shown.height(), 728);
    for (const Point p : {Point{500, 0}, Point{507, 400}, Point{507, 727}, Point{0, 720}, Point{250, 727}}) {
        EXPECT_EQ(shown.pixel(p.x, p.y), rgb(32, 32, 32)) << p.x << "," << p.y;
    }
    // The last cell of the well keeps its outline.
    EXPECT_EQ(shown.pixel(499, 719), rgb(48, 48, 48));
}

#ifdef _WIN32
// Where the HUD's face is missing, the system's default face stands in (Windows, whose text
// backend has one), so that the title and the counters are drawn all the same.
TEST_F(LayoutTest, AMissingFaceGivesTheDefaultFace) {
    game->hudLogFont.faceName = "No Such Face Anywhere";
    layout(0, {0, 0}, {250, 500});
    ASSERT_NE(game->hudFont, nullptr);
    EXPECT_NE(game->hudFont->familyName(), "No Such Face Anywhere");
    EXPECT_GT(game->hudFont->extent("QUADS").cx, 0);
    EXPECT_EQ(game->hudLogFont.faceName, "No Such Face Anywhere") << "the record keeps the face asked for";
}
#endif
