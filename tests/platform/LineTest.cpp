/*
 * Draws lines with CDrawContext on a small in-memory surface and compares the pixels that changed
 * with those expected. The fixture fills the surface with a background colour and selects surface
 * and pen; line() then draws, and drawnPixels() collects the pen-coloured points as a set, so
 * drawing order and repeated pixels do not show. The parameterised tests run from the centre in
 * many directions, the others cover rounding, joined lines and clipping.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "platform/draw/Colour.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/Pen.h"
#include "platform/draw/Surface.h"

namespace {

using platform::CDrawContext;
using platform::ColourRef;
using platform::CPen;
using platform::CSurface;
using platform::rgb;

constexpr ColourRef Background = rgb(1, 2, 3);
constexpr ColourRef PenColour = rgb(250, 128, 7);
constexpr int Size = 21;
// Leaves 10 pixels on every side, the longest reach of the directions below. Their end pixels are
// thus on the surface, and a line that wrongly drew its end would be seen.
constexpr int Centre = 10;

using PixelSet = std::set<std::pair<int, int>>;

class LineTest : public testing::Test {
protected:
    LineTest() {
        // The fill has to come before any drawing, as drawnPixels() reports every pixel that is
        // neither pen nor background.
        surface.fill(Background);
        dc.selectSurface(&surface);
        dc.selectPen(&pen);
    }

    void line(int x0, int y0, int x1, int y1) {
        dc.moveTo(x0, y0);
        dc.lineTo(x1, y1);
    }

    // Every pixel in the pen colour; all others must still show the background.
    PixelSet drawnPixels() const {
        PixelSet drawn;
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                const ColourRef colour = surface.pixel(x, y);
                if (colour == PenColour) {
                    drawn.emplace(x, y);
                } else {
                    // EXPECT rather than ASSERT, which cannot be used in a function that returns a
                    // value.
                    EXPECT_EQ(colour, Background) << "at (" << x << ", " << y << ")";
                }
            }
        }
        return drawn;
    }

    CSurface surface{Size, Size};
    CDrawContext dc;
    CPen pen{PenColour};
};

struct CDirection {
    const char* name;
    int dx, dy;
};

std::ostream& operator<<(std::ostream& out, const CDirection& d) {
    return out << d.name;
}

class LineStraightTest : public LineTest, public testing::WithParamInterface<CDirection> {};

// Horizontal, vertical and 45-degree lines: n = max(|dx|, |dy|) pixels stepping one unit
// per pixel from the start, the end pixel left out.
TEST_P(LineStraightTest, DrawsTheStartAndEveryPixelUpToTheEnd) {
    const CDirection& d = GetParam();
    line(Centre, Centre, Centre + d.dx, Centre + d.dy);

    const int steps = std::max(std::abs(d.dx), std::abs(d.dy));
    // The sign of the distance: 1, 0 or -1. DownLeft (-6, 6) gives 6 steps of (-1, 1), from (10,
    // 10) to (5, 15), with (4, 16) left out. NoLength gives 0 steps and so expects no pixel at
    // all.
    const int sx = (d.dx > 0) - (d.dx < 0);
    const int sy = (d.dy > 0) - (d.dy < 0);
    PixelSet expected;
    for (int i = 0; i < steps; ++i) {
        expected.emplace(Centre + i * sx, Centre + i * sy);
    }
    EXPECT_EQ(drawnPixels(), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryDirection, LineStraightTest,
                         testing::Values(CDirection{"Right", 7, 0}, CDirection{"Left", -7, 0},
                                         CDirection{"Down", 0, 7}, CDirection{"Up", 0, -7},
                                         CDirection{"DownRight", 6, 6}, CDirection{"UpLeft", -6, -6},
                                         CDirection{"DownLeft", -6, 6}, CDirection{"UpRight", 6, -6},
                                         CDirection{"OneStep", 1, 0}, CDirection{"NoLength", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class LineSlopedTest : public LineTest, public testing::WithParamInterface<CDirection> {};

// Any other slope: one pixel per step along the major axis, each within half a pixel of the
// exact line on the minor axis, the end pixel left out.
TEST_P(LineSlopedTest, StaysWithinHalfAPixelOfTheExactLine) {
    const CDirection& d = GetParam();
    line(Centre, Centre, Centre + d.dx, Centre + d.dy);
    const PixelSet drawn = drawnPixels();

    const bool xMajor = std::abs(d.dx) >= std::abs(d.dy);
    const int steps = xMajor ? std::abs(d.dx) : std::abs(d.dy);
    // This count, together with a pixel found at each of the steps below, means exactly one pixel
    // per step. Without it, extra pixels close to the line would pass.
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const int along = xMajor ? Centre + i * (d.dx > 0 ? 1 : -1) : Centre + i * (d.dy > 0 ? 1 : -1);
        // For (9, 4), step 2 is at x = 12 and the exact y is 10 + 2/9 * 4, about 10.89, so only
        // row 11 is within half a pixel. An exact tie may go either way.
        const double exact = Centre + t * (xMajor ? d.dy : d.dx);
        bool found = false;
        for (const auto& [x, y] : drawn) {
            if ((xMajor ? x : y) == along) {
                EXPECT_LE(std::abs((xMajor ? y : x) - exact), 0.5) << "step " << i;
                found = true;
            }
        }
        EXPECT_TRUE(found) << "no pixel at step " << i;
    }
    EXPECT_FALSE(drawn.contains({Centre + d.dx, Centre + d.dy}));
}

INSTANTIATE_TEST_SUITE_P(
    EveryOctant, LineSlopedTest,
    testing::Values(CDirection{"ShallowRightDown", 9, 4}, CDirection{"SteepRightDown", 3, 8},
                    CDirection{"SteepLeftDown", -2, 9}, CDirection{"ShallowLeftDown", -9, 5},
                    CDirection{"ShallowLeftUp", -8, -3}, CDirection{"SteepLeftUp", -4, -10},
                    CDirection{"SteepRightUp", 1, -9}, CDirection{"ShallowRightUp", 10, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineTest, ShallowLineRoundsToTheNearestRow) {
    // Exact rows at x = 0..4: 0, 0.4, 0.8, 1.2, 1.6.
    line(0, 0, 5, 2);
    EXPECT_EQ(drawnPixels(), (PixelSet{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
}

TEST_F(LineTest, EndBecomesTheCurrentPointSoAClosedPathDrawsEachCornerOnce) {
    // Each lineTo leaves out its end, and the next one starts there and draws it; the last ends on
    // (2, 2), which the first has drawn. The sides add 4 + 3 + 4 + 3 = 14 pixels, the whole
    // outline.
    dc.moveTo(2, 2);
    dc.lineTo(6, 2);
    dc.lineTo(6, 5);
    dc.lineTo(2, 5);
    dc.lineTo(2, 2);
    PixelSet expected;
    for (int x = 2; x <= 6; ++x) {
        expected.emplace(x, 2);
        expected.emplace(x, 5);
    }
    for (int y = 3; y <= 4; ++y) {
        expected.emplace(2, y);
        expected.emplace(6, y);
    }
    EXPECT_EQ(drawnPixels(), expected);
}

TEST_F(LineTest, LinesAreClippedToTheSurface) {
    line(-5, 3, 40, 3);
    line(4, -30, 4, 100);
    line(-3, 17, 4, 24); // enters at (0, 20) and leaves at once
    PixelSet expected;
    for (int x = 0; x < Size; ++x) {
        expected.emplace(x, 3);
    }
    for (int y = 0; y < Size; ++y) {
        expected.emplace(4, y);
    }
    expected.emplace(0, 20);
    EXPECT_EQ(drawnPixels(), expected);
}

TEST_F(LineTest, LinesFarOutsideDrawNothing) {
    line(-1000000, -5, 1000000, -4);
    // The height is 4294967295, more than an int can hold, so the distance must not be computed as
    // a plain int difference. The line stays far to the left of the surface.
    line(INT_MIN, INT_MIN, INT_MIN + 3, INT_MAX);
    EXPECT_TRUE(drawnPixels().empty());
}

} // namespace
