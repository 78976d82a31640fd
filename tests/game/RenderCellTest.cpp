/*
 * Checks pixel by pixel how a cell of the well and the preview of the next piece are painted. Each
 * canvas starts in a marker colour, Untouched, so paint that lands outside its area shows up as
 * well as paint that is missing. Bevelled cells are compared with bevelPart, which states the rule
 * separately from the painter, and flat cells and preview squares with outline and fill worked out
 * from the coordinates. Expected colours are written as numbers, so a change in how shades are
 * computed or rounded fails here.
 */
#include <gtest/gtest.h>

#include "game/CellPainter.h"
#include "game/NextPiecePreview.h"
#include "tests/game/RenderTestSupport.h"

namespace {

using platform::ColourRef;
using platform::rgb;
using render_test::CCanvas;
using render_test::describe;
using render_test::Untouched;

// Which part of a bevelled cw x ch cell a pixel belongs to, as the bevel rule describes it:
// ring i lights its left and top edges, the top-left and bottom-left corners included, and
// darkens its right and bottom edges, the top-right and bottom-right corners included.
enum class Part { Light, Dark, Fill };

// Takes coordinates relative to the cell. The ring is the distance to the nearest edge: in a 25 x
// 25 cell with bevel 2, (1, 23) lies in ring 1 on the left and is light, (23, 1) lies in ring 1 on
// the top right and is dark, and (2, 2) lies in ring 2 and is fill.
Part bevelPart(int px, int py, int cw, int ch, int b) {
    const int ring = std::min(std::min(px, py), std::min(cw - 1 - px, ch - 1 - py));
    if (ring >= b) {
        return Part::Fill;
    }
    const bool onLeft = px == ring;
    const bool onTop = py == ring;
    const bool onRight = px == cw - 1 - ring;
    if (onLeft) {
        return Part::Light; // the whole left edge, both left corners
    }
    if (onTop && !onRight) {
        return Part::Light; // the top edge up to, not including, the top-right corner
    }
    // The ring comes from the nearest edge, so a pixel that is on neither the left nor the top
    // edge must be on the right or bottom one.
    return Part::Dark;
}

// The bevel is given as a number and not taken from bevelWidth, so the expected picture does not
// depend on that function.
struct CBevelCase {
    int cw;
    int ch;
    int bevel;
};

TEST(RenderCellTest, BevelWidthIsATwentiethOfWidthPlusHeight) {
    // The division drops the remainder: 50 / 20 gives 2, 19 / 20 gives 0, 72 / 20 gives 3 and 49 /
    // 20 gives 2. Cells whose sides add up to less than 20 get no bevel.
    EXPECT_EQ(bevelWidth(25, 25), 2);
    EXPECT_EQ(bevelWidth(9, 10), 0);
    EXPECT_EQ(bevelWidth(10, 10), 1);
    EXPECT_EQ(bevelWidth(36, 36), 3);
    EXPECT_EQ(bevelWidth(30, 19), 2);
}

TEST(RenderCellTest, BevelledCellHasLightLeftTopAndDarkRightBottomRings) {
    const ColourRef fill = rgb(240, 240, 240);
    const ColourRef light = rgb(255, 255, 255); // 240 x 1.2 clamped
    // 240 x 0.8, the darkening factor.
    const ColourRef dark = rgb(192, 192, 192);
    for (const CBevelCase c : {CBevelCase{25, 25, 2}, CBevelCase{36, 36, 3}, CBevelCase{30, 19, 2}}) {
        SCOPED_TRACE(std::to_string(c.cw) + " x " + std::to_string(c.ch));
        // The margin of 10 on every side makes paint outside the cell visible.
        CCanvas canvas(c.cw + 20, c.ch + 20);
        paintBevelledCell(canvas.dc, 10, 10, c.cw, c.ch, fill);
        int wrong = 0;
        for (int y = 0; y < c.ch + 20; ++y) {
            for (int x = 0; x < c.cw + 20; ++x) {
                const bool inside = x >= 10 && x < 10 + c.cw && y >= 10 && y < 10 + c.ch;
                ColourRef expected = Untouched;
                if (inside) {
                    const Part part = bevelPart(x - 10, y - 10, c.cw, c.ch, c.bevel);
                    expected = part == Part::Light ? light : part == Part::Dark ? dark : fill;
                }
                // Every wrong pixel is counted but only the first five are reported, so a shifted
                // cell does not flood the log.
                if (canvas.at(x, y) != expected && wrong++ < 5) {
                    ADD_FAILURE() << "(" << x << ", " << y << ") is " << describe(canvas.at(x, y))
                                  << ", expected " << describe(expected);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(RenderCellTest, BevelCornersOfA25PixelCell) {
    CCanvas canvas(25, 25);
    const ColourRef fill = rgb(187, 74, 74); // a locked red cell
    paintBevelledCell(canvas.dc, 0, 0, 25, 25, fill);
    // Fractions are dropped, not rounded: 74 x 1.2 = 88.8 gives 88, and in the dark shade 187 x
    // 0.8 = 149.6 gives 149.
    const ColourRef light = rgb(224, 88, 88);
    const ColourRef dark = rgb(149, 59, 59);
    EXPECT_EQ(canvas.at(0, 0), light);
    EXPECT_EQ(canvas.at(0, 24), light);
    EXPECT_EQ(canvas.at(24, 0), dark);
    EXPECT_EQ(canvas.at(24, 24), dark);
    EXPECT_EQ(canvas.at(1, 1), light);
    EXPECT_EQ(canvas.at(1, 23), light);
    EXPECT_EQ(canvas.at(23, 1), dark);
    EXPECT_EQ(canvas.at(23, 23), dark);
    EXPECT_EQ(canvas.at(2, 2), fill);
    EXPECT_EQ(canvas.at(22, 22), fill);
    EXPECT_EQ(canvas.at(12, 0), light);
    EXPECT_EQ(canvas.at(12, 24), dark);
}

TEST(RenderCellTest, BevelOfZeroIsOneBlockOfFill) {
    CCanvas canvas(9, 10);
    const ColourRef fill = rgb(96, 96, 240);
    // 19 / 20 leaves a bevel of 0. The look asks for a bevel, so its outline colour must not
    // appear either, and the fill reaches the border.
    paintCell(canvas.dc, 0, 0, 9, 10, CCellLook{rgb(74, 74, 187), fill, true});
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 9; ++x) {
            ASSERT_EQ(canvas.at(x, y), fill) << x << ", " << y;
        }
    }
}

TEST(RenderCellTest, FlatCellIsAnOutlineAroundItsFill) {
    CCanvas canvas(60, 60);
    const ColourRef outline = rgb(48, 48, 48);
    const ColourRef fill = rgb(32, 32, 32);
    paintCell(canvas.dc, 25, 25, 25, 25, CCellLook{outline, fill, false});
    for (int y = 20; y < 55; ++y) {
        for (int x = 20; x < 55; ++x) {
            const bool inside = x >= 25 && x < 50 && y >= 25 && y < 50;
            // The outline lies inside the cell: 25 pixels from 25 end at 49, and 50 is already
            // outside.
            const bool edge = x == 25 || x == 49 || y == 25 || y == 49;
            const ColourRef expected = !inside ? Untouched : edge ? outline : fill;
            ASSERT_EQ(canvas.at(x, y), expected) << x << ", " << y;
        }
    }
}

TEST(RenderCellTest, CellPaintingPutsThePreviousPenAndBrushBack) {
    CCanvas canvas(40, 10);
    const platform::CPen pen(rgb(10, 200, 10));
    const platform::CBrush brush(rgb(200, 10, 10));
    canvas.dc.selectPen(&pen);
    canvas.dc.selectBrush(&brush);
    paintCell(canvas.dc, 0, 0, 10, 10, CCellLook{rgb(1, 1, 1), rgb(2, 2, 2), false});
    paintCell(canvas.dc, 10, 0, 10, 10, CCellLook{rgb(1, 1, 1), rgb(3, 3, 3), true});
    paintNextPiece(canvas.dc, pieceTable[0], 1, 0, 2, 2);
    // Drawn with whatever pen and brush are selected now. Its edge and its middle show the test's
    // own two colours only if all three paint calls put them back.
    canvas.dc.rectangle(30, 0, 40, 10);
    EXPECT_EQ(canvas.at(30, 0), rgb(10, 200, 10));
    EXPECT_EQ(canvas.at(35, 5), rgb(200, 10, 10));
}

// Next-piece preview.

struct CPlacementCase {
    std::int32_t piece;
    std::int32_t cell;
    CPreviewPlacement expected;
};

TEST(RenderCellPreviewTest, PlacementCentresTheStoredMatrixInTheTopRightCell) {
    // A square is a fifth of the cell with the remainder dropped: 25 gives 5, 36 gives 7 and 4
    // gives 0. Empty rows and columns of the matrix count in the centring. For O the position is
    // 225 + (25 - 10) / 2 = 232 across and (25 - 10) / 2 = 7 down.
    const CPlacementCase cases[] = {
        {6, 25, {227, 5, 5, 5}}, // I: 3 x 4, x0 = 225 + (25 - 20) / 2, y0 = (25 - 15) / 2
        {0, 25, {232, 7, 5, 5}}, // O: 2 x 2
        {1, 25, {230, 7, 5, 5}}, // Z: 2 x 3
        {5, 25, {230, 5, 5, 5}}, // T: 3 x 3
        {6, 36, {328, 7, 7, 7}}, // I at 36: 324 + (36 - 28) / 2, (36 - 21) / 2
        {6, 4, {38, 2, 0, 0}},   // cells too small for squares
    };
    for (const CPlacementCase& c : cases) {
        SCOPED_TRACE(c.piece);
        EXPECT_EQ(previewPlacement(pieceTable[static_cast<std::size_t>(c.piece)], c.cell, c.cell),
                  c.expected);
    }
}

// The matrix starts at y 5, but the four squares are in its second row, hence y 10 to 14.
TEST(RenderCellPreviewTest, IPieceAt25PixelCellsCoversX227To246AndY10To14) {
    CCanvas canvas(250, 25);
    paintNextPiece(canvas.dc, pieceTable[6], 7, 0, 25, 25);
    // The expected 167 is one less than the exact product 168, so keep it as it stands when
    // changing these numbers.
    const ColourRef outline = rgb(167, 167, 67); // (240, 240, 96) x 0.7
    const ColourRef fill = rgb(132, 132, 52);    // x 0.55
    for (int y = 0; y < 25; ++y) {
        for (int x = 200; x < 250; ++x) {
            ColourRef expected = Untouched;
            if (x >= 227 && x <= 246 && y >= 10 && y <= 14) {
                // Position inside a 5 pixel square: 0 and 4 are its outline, 1 to 3 its fill.
                const int sx = (x - 227) % 5;
                const int sy = y - 10;
                expected = sx == 0 || sx == 4 || sy == 0 || sy == 4 ? outline : fill;
            }
            ASSERT_EQ(describe(canvas.at(x, y)), describe(expected)) << x << ", " << y;
        }
    }
}

TEST(RenderCellPreviewTest, GreyModeIgnoresThePieceColourAndHiddenModeDrawsNothing) {
    CCanvas grey(250, 25);
    // The fourth argument selects the mode: 0 paints in colour, 1 in grey, 2 nothing. Z starts at
    // (230, 7), so that pixel is outline and (232, 9), two further in, is fill.
    paintNextPiece(grey.dc, pieceTable[1], 2, 1, 25, 25);
    EXPECT_EQ(grey.at(230, 7), rgb(112, 112, 112));
    EXPECT_EQ(grey.at(232, 9), rgb(64, 64, 64));
    EXPECT_EQ(grey.at(242, 9), Untouched); // Z's empty top-right square

    CCanvas hidden(250, 25);
    paintNextPiece(hidden.dc, pieceTable[1], 2, 2, 25, 25);
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 250; ++x) {
            ASSERT_EQ(hidden.at(x, y), Untouched);
        }
    }
}

} // namespace
