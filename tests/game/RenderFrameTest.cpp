/*
 * Draws whole frames through the running game and checks them either against a reference frame
 * built from drawing primitives or at chosen pixels. The fixture starts the game and pins the cell
 * size on which the literal coordinates rest. A test then brings the game into a state, by keys or
 * by writing its fields, and calls frame(), which redraws the window and hands back its
 * framebuffer. In the reference the well comes first and the texts follow, because transparent
 * text needs the cells beneath it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "diag/DebugOverlay.h"
#include "tests/game/RenderTestSupport.h"
#include "tests/support/HeadlessGame.h"

namespace {

using platform::BackgroundMode;
using platform::ColourRef;
using platform::CSurface;
using platform::rgb;
using render_test::describe;
using render_test::samePixels;

constexpr ColourRef HudGrey = rgb(112, 112, 112);
constexpr ColourRef EmptyOutlineRgb = rgb(48, 48, 48);
constexpr ColourRef EmptyFillRgb = rgb(32, 32, 32);

// Whole frames of the game on the headless window system, 250 x 500 with 25 x 25 cells.
class RenderFrameTest : public CGameTest {
protected:
    // The coordinates in these tests hold only for 25 x 25 cells. A fatal failure in SetUp keeps
    // the test body from running, so a wrong geometry is reported once here and not as many wrong
    // pixels.
    void SetUp() override {
        start();
        ASSERT_EQ(game->cellWidth, 25);
        ASSERT_EQ(game->cellHeight, 25);
        ASSERT_NE(game->hudFont, nullptr);
    }

    // A frame drawn now, as the window shows it.
    const CSurface& frame() {
        // Fields of the game that a test writes directly show up only after a redraw, so every
        // read of the frame forces one first.
        game->window->redraw();
        return ws.framebuffer(handle());
    }

    // The expected frame, built with the primitives: an empty well, then texts in the HUD font.
    struct CExpected {
        explicit CExpected(const platform::CFont* font) : surface(250, 500) {
            // A marker colour: the 10 x 20 cells of 25 pixels cover 250 x 500 exactly, so a marker
            // pixel left in the reference would reveal a gap between the rectangles.
            surface.fill(render_test::Untouched);
            dc.selectSurface(&surface);
            const platform::CPen pen(EmptyOutlineRgb);
            const platform::CBrush brush(EmptyFillRgb);
            dc.selectPen(&pen);
            dc.selectBrush(&brush);
            for (int row = 0; row < 20; ++row) {
                for (int col = 0; col < 10; ++col) {
                    dc.rectangle(col * 25, row * 25, col * 25 + 25, row * 25 + 25);
                }
            }
            dc.selectFont(font);
            // Without transparent mode the text would paint boxes over the cell outlines it
            // crosses.
            dc.setBackgroundMode(BackgroundMode::Transparent);
            dc.setTextColour(HudGrey);
        }
        void text(int x, int y, std::string_view s, int times) {
            // Bold is imitated by repeating the text one pixel further right: times 2 at x 71
            // draws at 71 and 72.
            for (int k = 0; k < times; ++k) {
                dc.textOut(x + k, y, s);
            }
        }
        // Declared before dc, so it is built first and destroyed last; dc is given its address in
        // the constructor.
        CSurface surface;
        platform::CDrawContext dc;
    };

    // Follows the centring rule with the font's own measurements, for tests that state no literal
    // position. 150 is 6 x 25, the top of row six.
    void expectCentred(CExpected& expected, std::string_view text, int times) {
        const platform::TextExtent size = game->hudFont->extent(text);
        expected.text((250 - size.cx) / 2, (25 - size.cy) / 2 + 150, text, times);
    }

    // The counters with their values offset and their second line at second.
    void expectCounters(CExpected& expected, const std::string& lines, const std::string& quads, int times,
                        int offset, int second) {
        // The value columns start at the offset plus the same margin of 9 as the labels: offset 49
        // puts them at x 58, and the second pass at 59.
        for (int k = 0; k < times; ++k) {
            expected.text(9 + k, 0, "LINES", 1);
            expected.text(9 + k, second, "QUADS", 1);
            expected.text(offset + 9 + k, 0, lines, 1);
            expected.text(offset + 9 + k, second, quads, 1);
        }
    }

    // The top-left corner of the first visible cell whose grid value has these bits.
    std::optional<platform::Point> findCell(std::uint32_t colour, std::uint32_t flags) const {
        // Scans from the top row down and from left to right, so for a piece of several cells the
        // result is its highest cell, and the leftmost one in that row. No match gives nullopt,
        // which callers must assert on before using the point.
        for (std::int32_t row = 0; row < 20; ++row) {
            for (std::int32_t col = 0; col < 10; ++col) {
                // Both flag bits are compared, not just tested for being set. Flags 0 therefore
                // finds the falling piece alone, since locked cells and shadows of the same colour
                // carry a bit.
                if ((cell(col, row) & CellColourMask) == colour &&
                    (cell(col, row) & (CellSolid | CellShadow)) == flags) {
                    return platform::Point{col * 25, row * 25};
                }
            }
        }
        return std::nullopt;
    }
};

TEST_F(RenderFrameTest, TitleShowsAnEmptyWellAndTheTitleOnly) {
    ASSERT_EQ(game->gameState, GameState::Title);
    ASSERT_EQ(game->hudLogFont.height, -12); // 9 points at 96 pixels per inch: bold
    // The title is 108 x 14 pixels: centred at (250 - 108) / 2 = 71, in row six at
    // (25 - 14) / 2 + 150 = 155.
    ASSERT_EQ(game->hudFont->extent("VARNEL  KODRAX"), (platform::TextExtent{108, 14}));
    CExpected expected(game->hudFont.get());
    // The height 12 is above 8, so the title is drawn in two passes.
    expected.text(71, 155, "VARNEL  KODRAX", 2);
    EXPECT_TRUE(samePixels(frame(), expected.surface));
}

TEST_F(RenderFrameTest, PauseHidesTheWellAndShowsPauseAndTheCounters) {
    startPlaying();
    // The best values differ from each other and from the current counts of 0, so a swapped number
    // would change the pixels. Each text shows the count first and the best value after it.
    game->bestLines = 12;
    game->bestQuads = 3;
    game->gameState = GameState::Paused;
    // "PAUSE" is 7 + 9 + 9 + 7 + 7 = 39 pixels wide: at (250 - 39) / 2 = 105. "QUADS" is 43 x 14:
    // the values at 43 + 43 x 15 % = 49, the second line at 14 - 14 x 30 % = 10.
    ASSERT_EQ(game->hudFont->extent("PAUSE"), (platform::TextExtent{39, 14}));
    CExpected expected(game->hudFont.get());
    expected.text(105, 155, "PAUSE", 2);
    expectCounters(expected, ": 0 / 12", ": 0 / 3", 2, 49, 10);
    EXPECT_TRUE(samePixels(frame(), expected.surface));
}

// The bold rule reads the recorded height. The test changes that record and not the font, so both
// rounds use the same glyphs and differ in the number of passes.
TEST_F(RenderFrameTest, HudTextsAreDrawnOnceUpToAHeightOfEightPixels) {
    for (const std::int32_t height : {-8, -9}) {
        SCOPED_TRACE(height);
        game->hudLogFont.height = height;
        game->gameState = GameState::Paused;
        const int times = height == -8 ? 1 : 2;
        CExpected expected(game->hudFont.get());
        expectCentred(expected, "PAUSE", times);
        expectCounters(expected, ": 0 / 0", ": 0 / 0", times, game->counterOffsetX, game->secondLineY);
        EXPECT_TRUE(samePixels(frame(), expected.surface));
    }
}

TEST_F(RenderFrameTest, PlayingShowsThePieceItsShadowAndThePreview) {
    startPlaying();
    (void)frame();
    const CSurface& shown = frame();

    // Colour 7 is (240, 240, 96). The falling piece's outline takes 0.78 of it, 187 and 74, and
    // its inside the full colour; an offset of 12 is the middle of the pixels 0 to 24.
    const auto piece = findCell(7, 0);
    ASSERT_TRUE(piece);
    EXPECT_EQ(describe(shown.pixel(piece->x, piece->y)), describe(rgb(187, 187, 74)));
    EXPECT_EQ(describe(shown.pixel(piece->x + 12, piece->y + 12)), describe(rgb(240, 240, 96)));

    // The shadow is darker than the piece in both parts: 0.55 gives 132 and 52 for the outline,
    // 0.4 gives 96 and 38 for the inside.
    const auto shadow = findCell(7, CellShadow);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(describe(shown.pixel(shadow->x, shadow->y)), describe(rgb(132, 132, 52)));
    EXPECT_EQ(describe(shown.pixel(shadow->x + 12, shadow->y + 12)), describe(rgb(96, 96, 38)));

    // The next I piece in the top-right cell, x 227 to 246, y 10 to 14.
    EXPECT_EQ(describe(shown.pixel(227, 10)), describe(rgb(167, 167, 67)));
    // Inside the preview 0.55 applies, 132 and 52; its outline takes 0.7, which gives 167 and 67.
    EXPECT_EQ(describe(shown.pixel(229, 12)), describe(rgb(132, 132, 52)));
    EXPECT_EQ(describe(shown.pixel(246, 14)), describe(rgb(167, 167, 67)));
    // The cell spans x 225 to 249, so these neighbours lie within its fill. They fix the left,
    // right and upper edges of the preview: one pixel more on those sides would fail.
    EXPECT_EQ(describe(shown.pixel(226, 12)), describe(EmptyFillRgb));
    EXPECT_EQ(describe(shown.pixel(247, 12)), describe(EmptyFillRgb));
    EXPECT_EQ(describe(shown.pixel(236, 9)), describe(EmptyFillRgb));
}

TEST_F(RenderFrameTest, ShadowModesAndCellStyles) {
    startPlaying();
    // Both places are looked up once. The loop only writes display settings and redraws, with no
    // key or tick, so the piece and its shadow stay where they are.
    const auto shadow = findCell(7, CellShadow);
    const auto piece = findCell(7, 0);
    ASSERT_TRUE(shadow && piece);
    struct CCase {
        std::int32_t shadowMode;
        std::int32_t cellStyle;
        ColourRef shadowCorner;    // top-left pixel of the shadow cell
        // Needed to recognise a bevel: in a flat cell both upper corners have the outline colour,
        // while a bevelled one is light at the left and dark at the right.
        ColourRef shadowFarCorner; // its top-right pixel
        ColourRef shadowInside;
        ColourRef pieceCorner;
    };
    // The piece's corner also shows the style: 187, 187, 74 is the flat outline, 255, 255, 115 the
    // light edge.
    const CCase cases[] = {
        {1, 0, rgb(70, 70, 70), rgb(70, 70, 70), rgb(51, 51, 51), rgb(187, 187, 74)},
        {2, 0, EmptyOutlineRgb, EmptyOutlineRgb, EmptyFillRgb, rgb(187, 187, 74)},
        // Style 1: the shadow stays flat, the piece is bevelled (light 240 x 1.2 -> 255, 96 -> 115).
        {1, 1, rgb(70, 70, 70), rgb(70, 70, 70), rgb(51, 51, 51), rgb(255, 255, 115)},
        // Style 2: the grey shadow is bevelled too: light 61, dark 40 around the fill 51.
        {1, 2, rgb(61, 61, 61), rgb(40, 40, 40), rgb(51, 51, 51), rgb(255, 255, 115)},
        // A hidden shadow stays an empty flat cell whatever the style.
        {2, 2, EmptyOutlineRgb, EmptyOutlineRgb, EmptyFillRgb, rgb(255, 255, 115)},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.shadowMode) + " / " + std::to_string(c.cellStyle));
        game->shadowMode = c.shadowMode;
        game->cellStyle = c.cellStyle;
        const CSurface& shown = frame();
        EXPECT_EQ(describe(shown.pixel(shadow->x, shadow->y)), describe(c.shadowCorner));
        EXPECT_EQ(describe(shown.pixel(shadow->x + 24, shadow->y)), describe(c.shadowFarCorner));
        EXPECT_EQ(describe(shown.pixel(shadow->x + 12, shadow->y + 12)), describe(c.shadowInside));
        EXPECT_EQ(describe(shown.pixel(piece->x, piece->y)), describe(c.pieceCorner));
    }
}

TEST_F(RenderFrameTest, GreyingDimsLockedCellsThatAreNotYetGrey) {
    startPlaying();
    press(platform::VK_UP); // the I piece locks on the floor
    const auto locked = findCell(7, CellSolid);
    ASSERT_TRUE(locked);
    // A locked cell outside greying: the fill is 0.78 of the base colour and the outline 0.5, so
    // 240 becomes 187 and 120, and 96 becomes 74 and 48.
    EXPECT_EQ(describe(frame().pixel(locked->x + 12, locked->y + 12)), describe(rgb(187, 187, 74)));
    EXPECT_EQ(describe(frame().pixel(locked->x, locked->y)), describe(rgb(120, 120, 48)));

    game->gameState = GameState::Greying;
    // Greying lowers the factors to 0.58 for the fill and 0.4 for the outline: 240 becomes 139 and
    // 96, 96 becomes 55 and 38.
    EXPECT_EQ(describe(frame().pixel(locked->x + 12, locked->y + 12)), describe(rgb(139, 139, 55)));
    EXPECT_EQ(describe(frame().pixel(locked->x, locked->y)), describe(rgb(96, 96, 38)));

    // A greyed row keeps its grey.
    game->playField.greyRow(0);
    // greyRow(0) acts on the floor row, where the piece has locked, while findCell counts rows
    // from the top. Colour 8 has the base 128 and keeps the ordinary locked factors, 0.78 for 99
    // and 0.5 for 64, although greying is still on.
    const auto grey = findCell(8, CellSolid);
    ASSERT_TRUE(grey);
    EXPECT_EQ(describe(frame().pixel(grey->x + 12, grey->y + 12)), describe(rgb(99, 99, 99)));
    EXPECT_EQ(describe(frame().pixel(grey->x, grey->y)), describe(rgb(64, 64, 64)));
}

TEST_F(RenderFrameTest, PreviewModes) {
    startPlaying();
    game->nextMode = 1;
    // The two probes lie on the preview's outline and in its inside. Mode 1 paints both grey; mode
    // 2 leaves the cell's empty fill at both.
    EXPECT_EQ(describe(frame().pixel(227, 10)), describe(rgb(112, 112, 112)));
    EXPECT_EQ(describe(frame().pixel(229, 12)), describe(rgb(64, 64, 64)));
    game->nextMode = 2;
    EXPECT_EQ(describe(frame().pixel(227, 10)), describe(EmptyFillRgb));
    EXPECT_EQ(describe(frame().pixel(229, 12)), describe(EmptyFillRgb));
}

TEST_F(RenderFrameTest, OverlayTextsComeLastInTheHudFont) {
    game->overlay->showStatus = true;
    game->overlay->showInfo = true;
    game->overlay->statusText = "res: 0 mode on key: 41 ( 0 )";
    CExpected expected(game->hudFont.get());
    expected.text(71, 155, "VARNEL  KODRAX", 2);
    const int cy = game->hudFont->metrics().height;
    // Placed so that its lower edge touches the bottom of the client.
    expected.text(2, 500 - cy, game->overlay->statusText, 1); // 9 points: once
    // Lines are two pixels closer than the font height and start at the second step: with a height
    // of 14 they stand at y 22, 34 and so on down to 118.
    for (int k = 0; k < 9; ++k) {
        expected.text(2, (cy - 2) * (k + 2) - 2, game->overlay->infoLines[static_cast<std::size_t>(k)], 1);
    }
    EXPECT_TRUE(samePixels(frame(), expected.surface));
}

TEST_F(RenderFrameTest, TheFirstContextIsKeptForTheGamesLife) {
    platform::CDrawContext* first = game->drawDC;
    ASSERT_NE(first, nullptr);
    CSurface other(250, 500);
    other.fill(render_test::Untouched);
    platform::CDrawContext otherDc;
    otherDc.selectSurface(&other);
    // The game has already drawn, so it holds a context. Handing it another one must neither
    // replace that pointer nor paint through the new context, which the marker pixels show.
    game->draw(app(), &otherDc);
    EXPECT_EQ(game->drawDC, first);
    EXPECT_EQ(other.pixel(0, 0), render_test::Untouched);
    EXPECT_EQ(other.pixel(100, 300), render_test::Untouched);
}

} // namespace
