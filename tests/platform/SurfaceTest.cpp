#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <utility>

#include "platform/Brush.h"
#include "platform/Colour.h"
#include "platform/DrawContext.h"
#include "platform/Pen.h"
#include "platform/Surface.h"

namespace {

using platform::CBrush;
using platform::CDrawContext;
using platform::ColourRef;
using platform::CPen;
using platform::CSurface;
using platform::rgb;

constexpr ColourRef Background = rgb(1, 2, 3);
constexpr ColourRef PenColour = rgb(200, 10, 20);
constexpr ColourRef BrushColour = rgb(30, 40, 250);

TEST(ColourTest, ColourRefIsRedPlus256GreenPlus65536Blue) {
    EXPECT_EQ(rgb(1, 2, 3), 1u + 256u * 2u + 65536u * 3u);
    EXPECT_EQ(rgb(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(rgb(0, 0, 255), 0xFF0000u);
}

TEST(SurfaceTest, StoresPixelsAsXrgbAndReportsColourRefs) {
    CSurface surface(3, 2);
    surface.fill(rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(surface.pixels()[0], 0x00123456u);
    EXPECT_EQ(surface.pixel(2, 1), rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(surface.pixel(3, 0), platform::InvalidColour);
    EXPECT_EQ(surface.pixel(0, -1), platform::InvalidColour);
}

TEST(SurfaceTest, NonPositiveSizeMakesAnEmptySurfaceThatIgnoresDrawing) {
    CSurface surface(0, 5);
    EXPECT_EQ(surface.width(), 0);
    EXPECT_EQ(surface.height(), 0);
    CDrawContext dc;
    dc.selectSurface(&surface);
    dc.rectangle(0, 0, 10, 10);
    dc.moveTo(0, 0);
    dc.lineTo(5, 5);
    EXPECT_EQ(surface.pixel(0, 0), platform::InvalidColour);
}

// A 16 x 12 surface of a background colour, a context with a red pen and a blue brush.
class DrawingTest : public testing::Test {
protected:
    static constexpr int Width = 16;
    static constexpr int Height = 12;

    DrawingTest() {
        surface.fill(Background);
        dc.selectSurface(&surface);
        dc.selectPen(&pen);
        dc.selectBrush(&brush);
    }

    CSurface surface{Width, Height};
    CDrawContext dc;
    CPen pen{PenColour};
    CBrush brush{BrushColour};
};

struct RectangleCase {
    const char* name;
    int left, top, right, bottom;
};

std::ostream& operator<<(std::ostream& out, const RectangleCase& c) {
    return out << c.name;
}

class RectangleTest : public DrawingTest, public testing::WithParamInterface<RectangleCase> {};

// The colour the rule gives a pixel: outline on the first and last column and row of the
// covered span, brush inside, untouched outside.
ColourRef expectedRectanglePixel(int x, int y, int left, int top, int right, int bottom) {
    if (x < left || x >= right || y < top || y >= bottom)
        return Background;
    if (x == left || x == right - 1 || y == top || y == bottom - 1)
        return PenColour;
    return BrushColour;
}

TEST_P(RectangleTest, CoversTheHalfOpenSpanWithOutlineAndFill) {
    const RectangleCase& c = GetParam();
    dc.rectangle(c.left, c.top, c.right, c.bottom);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            ASSERT_EQ(surface.pixel(x, y), expectedRectanglePixel(x, y, c.left, c.top, c.right, c.bottom))
                << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, RectangleTest,
    testing::Values(RectangleCase{"ZeroWidth", 3, 3, 3, 8}, RectangleCase{"ZeroHeight", 3, 3, 8, 3},
                    RectangleCase{"OnePixel", 4, 5, 5, 6}, RectangleCase{"TwoByTwo", 4, 5, 6, 7},
                    RectangleCase{"OneWide", 4, 2, 5, 9}, RectangleCase{"OneHigh", 2, 4, 10, 5},
                    RectangleCase{"ThreeByThree", 6, 6, 9, 9}, RectangleCase{"Larger", 2, 3, 12, 10},
                    RectangleCase{"TopLeftEdge", 0, 0, 4, 4}, RectangleCase{"BottomRightEdge", 12, 8, 16, 12},
                    RectangleCase{"OutsideTopLeft", -2, -3, 4, 5},
                    RectangleCase{"OutsideBottomRight", 13, 9, 20, 30},
                    RectangleCase{"WholeBuffer", 0, 0, 16, 12},
                    RectangleCase{"BeyondTheBuffer", -5, -5, 100, 100},
                    RectangleCase{"FarOutside", 20, 20, 30, 30},
                    RectangleCase{"Extremes", INT_MIN, INT_MIN, INT_MAX, INT_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawingTest, SmallRectanglesAreAllOutline) {
    dc.rectangle(1, 1, 2, 2);
    EXPECT_EQ(surface.pixel(1, 1), PenColour);
    dc.rectangle(5, 5, 7, 7);
    for (const auto& [x, y] : {std::pair{5, 5}, {6, 5}, {5, 6}, {6, 6}})
        EXPECT_EQ(surface.pixel(x, y), PenColour);
    dc.rectangle(9, 5, 12, 8);
    EXPECT_EQ(surface.pixel(10, 6), BrushColour);
    EXPECT_EQ(surface.pixel(12, 6), Background);
}

TEST_F(DrawingTest, SwappedEdgesCoverTheSameSpan) {
    dc.rectangle(8, 6, 3, 2);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            ASSERT_EQ(surface.pixel(x, y), expectedRectanglePixel(x, y, 3, 2, 8, 6)) << x << ", " << y;
}

TEST_F(DrawingTest, SelectReturnsThePreviousObjectAndNullChangesNothing) {
    const CPen otherPen(rgb(9, 9, 9));
    const CBrush otherBrush(rgb(8, 8, 8));
    EXPECT_EQ(dc.selectPen(&otherPen), &pen);
    EXPECT_EQ(dc.selectBrush(&otherBrush), &brush);
    EXPECT_EQ(dc.selectPen(nullptr), nullptr);
    EXPECT_EQ(dc.selectBrush(nullptr), nullptr);
    dc.rectangle(0, 0, 3, 3);
    EXPECT_EQ(surface.pixel(0, 0), rgb(9, 9, 9));
    EXPECT_EQ(surface.pixel(1, 1), rgb(8, 8, 8));
    EXPECT_EQ(dc.selectPen(&pen), &otherPen);
    EXPECT_EQ(dc.selectBrush(&brush), &otherBrush);
    EXPECT_EQ(dc.selectSurface(nullptr), &surface);
}

TEST(DrawContextTest, NewContextDrawsWithABlackPenAndAWhiteBrush) {
    CSurface surface(4, 4);
    surface.fill(Background);
    CDrawContext dc;
    dc.selectSurface(&surface);
    dc.rectangle(0, 0, 3, 3);
    EXPECT_EQ(surface.pixel(0, 0), rgb(0, 0, 0));
    EXPECT_EQ(surface.pixel(1, 1), rgb(255, 255, 255));
    EXPECT_EQ(surface.pixel(3, 3), Background);
}

TEST(DrawContextTest, WithoutASurfaceNothingIsDrawnAndTheCurrentPointStillMoves) {
    CSurface surface(8, 8);
    surface.fill(Background);
    CDrawContext dc;
    dc.rectangle(0, 0, 8, 8);
    dc.moveTo(0, 0);
    dc.lineTo(3, 0);
    dc.selectSurface(&surface);
    dc.lineTo(6, 0);
    EXPECT_EQ(surface.pixel(0, 0), Background);
    EXPECT_EQ(surface.pixel(2, 0), Background);
    EXPECT_EQ(surface.pixel(3, 0), rgb(0, 0, 0));
    EXPECT_EQ(surface.pixel(5, 0), rgb(0, 0, 0));
    EXPECT_EQ(surface.pixel(6, 0), Background);
}

} // namespace
