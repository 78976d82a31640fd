/*
 * Draws cells with drawBevelledCell and drawFlatCell on a surface and reads the pixels back. The
 * parameterised test compares a whole cell and a frame of one pixel around it with
 * expectedCellPixel, which derives the colour from the distance to the nearest edge instead of
 * from pen strokes, so the two calculations check each other. The plain tests spell out chosen
 * pixels by hand and do not depend on that formula.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/draw/Colour.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/Surface.h"
#include "tests/platform/BevelledCell.h"

namespace {

using platform::CDrawContext;
using platform::ColourRef;
using platform::CSurface;
using platform::rgb;
using surface_test::CCellColours;

// Differs from the cell colours used below, so a pixel left undrawn inside a cell or drawn outside
// it shows up.
constexpr ColourRef Background = rgb(1, 2, 3);

struct CCellCase {
    const char* name;
    int cellWidth, cellHeight;
    int bevel;
    CCellColours colours;
};

// Without this, a failure would print the parameter as raw bytes.
std::ostream& operator<<(std::ostream& out, const CCellCase& c) {
    return out << c.name;
}

// The colour of a pixel of a bevelled cell: ring d = the distance to the nearest edge; inside
// the bevel the fill; on a ring the left edge (both left corners) and the top edge up to the
// top-right corner are light, the rest dark.
ColourRef expectedCellPixel(int x, int y, int cw, int ch, int b, const CCellColours& colours) {
    // x and y count from the cell's own top-left corner. In a 25 x 25 cell, pixel (23, 1) gives
    // min(min(23, 1), min(1, 23)) = 1, the second ring.
    const int d = std::min(std::min(x, y), std::min(cw - 1 - x, ch - 1 - y));
    // d is never negative inside the cell, so with a bevel of 0 the whole cell is fill.
    if (d >= b) {
        return colours.fill;
    }
    // The dark stroke starts at the top-right corner after the light one is drawn, so that corner
    // is dark. It ends at the bottom-left corner without colouring it, so x == d stays light all
    // the way down.
    if (x == d || (y == d && x != cw - 1 - d)) {
        return colours.light;
    }
    return colours.dark;
}

class BevelledCellTest : public testing::TestWithParam<CCellCase> {};

// The cell at visible column 3, row 2 of a well; every other pixel keeps the background.
TEST_P(BevelledCellTest, RingsAndInnerBlockCoverTheCellInTheirColours) {
    const CCellCase& c = GetParam();
    // The expected pixels are built from c.bevel, so a mismatch has to stop the test before
    // anything is drawn.
    ASSERT_EQ(surface_test::bevelWidth(c.cellWidth, c.cellHeight), c.bevel);
    CSurface surface(10 * c.cellWidth, 20 * c.cellHeight);
    surface.fill(Background);
    CDrawContext dc;
    dc.selectSurface(&surface);
    const int left = 3 * c.cellWidth;
    const int top = 2 * c.cellHeight;
    surface_test::drawBevelledCell(dc, left, top, c.cellWidth, c.cellHeight, c.colours);

    // Goes one pixel past the cell on each side to catch strokes that overshoot. For a 25 pixel
    // cell, left is 75 and x runs from 74 to 100, where 74 and 100 must be background.
    for (int y = top - 1; y <= top + c.cellHeight; ++y) {
        for (int x = left - 1; x <= left + c.cellWidth; ++x) {
            const bool inside = x >= left && x < left + c.cellWidth && y >= top && y < top + c.cellHeight;
            const ColourRef expected =
                inside ? expectedCellPixel(x - left, y - top, c.cellWidth, c.cellHeight, c.bevel, c.colours)
                       : Background;
            ASSERT_EQ(surface.pixel(x, y), expected) << "cell pixel (" << x - left << ", " << y - top << ")";
        }
    }
}

// White falling piece: fill 240, light min(255, 240 x 1.2) = 255, dark 240 x 0.8 = 192.
constexpr CCellColours WhitePlain{rgb(240, 240, 240), rgb(255, 255, 255), rgb(192, 192, 192)};
// Red locked piece: fill (187, 74, 74), light (224, 88, 88), dark (149, 59, 59).
constexpr CCellColours RedSolid{rgb(187, 74, 74), rgb(224, 88, 88), rgb(149, 59, 59)};
// Grey shadow: fill (51, 51, 51), light (61, 61, 61), dark (40, 40, 40).
constexpr CCellColours GreyShadow{rgb(51, 51, 51), rgb(61, 61, 61), rgb(40, 40, 40)};

// The bevel rounds down: (36 + 36) / 20 = 3, (26 + 20) / 20 = 2 and (9 + 10) / 20 = 0. The oblong
// case would expose a mix-up of width and height.
INSTANTIATE_TEST_SUITE_P(Cells, BevelledCellTest,
                         testing::Values(CCellCase{"WhitePlain25", 25, 25, 2, WhitePlain},
                                         CCellCase{"RedSolid25", 25, 25, 2, RedSolid},
                                         CCellCase{"GreyShadow36", 36, 36, 3, GreyShadow},
                                         CCellCase{"Oblong26x20", 26, 20, 2, RedSolid},
                                         CCellCase{"NoBevel9x10", 9, 10, 0, WhitePlain}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BevelledCellTest, TwentyFiveByTwentyFiveWhiteCellCorners) {
    CSurface surface(25, 25);
    CDrawContext dc;
    dc.selectSurface(&surface);
    surface_test::drawBevelledCell(dc, 0, 0, 25, 25, WhitePlain);
    EXPECT_EQ(surface.pixel(0, 0), WhitePlain.light);  // top-left
    EXPECT_EQ(surface.pixel(0, 24), WhitePlain.light); // bottom-left
    EXPECT_EQ(surface.pixel(24, 0), WhitePlain.dark);  // top-right
    EXPECT_EQ(surface.pixel(24, 24), WhitePlain.dark); // bottom-right
    // These three lie on the second ring, where the corners follow the same light and dark rule as
    // on the outer one.
    EXPECT_EQ(surface.pixel(1, 1), WhitePlain.light);
    EXPECT_EQ(surface.pixel(23, 1), WhitePlain.dark);
    EXPECT_EQ(surface.pixel(1, 23), WhitePlain.light);
    // The inner block is drawn from 2 to 25 - 2 = 23 with the end excluded, so 2 and 22 are its
    // first and last fill pixels.
    EXPECT_EQ(surface.pixel(2, 2), WhitePlain.fill);
    EXPECT_EQ(surface.pixel(22, 22), WhitePlain.fill);
    EXPECT_EQ(surface.pixel(12, 0), WhitePlain.light);
    EXPECT_EQ(surface.pixel(12, 24), WhitePlain.dark);
}

TEST(BevelledCellFlatTest, EmptyCellShowsItsOutlineAroundItsFill) {
    CSurface surface(50, 50);
    surface.fill(Background);
    CDrawContext dc;
    dc.selectSurface(&surface);
    surface_test::drawFlatCell(dc, 25, 0, 25, 25, rgb(48, 48, 48), rgb(32, 32, 32));
    // The rectangle runs from (25, 0) to (50, 25) with its right and bottom excluded, so the last
    // outline pixel is (49, 24) and row 25 keeps the background.
    EXPECT_EQ(surface.pixel(25, 0), rgb(48, 48, 48));
    EXPECT_EQ(surface.pixel(49, 24), rgb(48, 48, 48));
    EXPECT_EQ(surface.pixel(26, 1), rgb(32, 32, 32));
    EXPECT_EQ(surface.pixel(48, 23), rgb(32, 32, 32));
    EXPECT_EQ(surface.pixel(24, 0), Background);
    EXPECT_EQ(surface.pixel(25, 25), Background);
}

} // namespace
