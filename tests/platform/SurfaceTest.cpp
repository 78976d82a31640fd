/*
 * Draws rectangles, lines and coverage masks into an in-memory pixel buffer and checks the pixels
 * read back, then checks the clipping of copy areas. The fixed cases mostly draw through a
 * `CDrawContext`, which needs a surface selected before anything shows and uses the pen for
 * outlines and the brush for insides. The random cases call the surface directly, repeat each
 * operation on a slow reference and compare the whole buffers. Two colour layouts meet here: a
 * `ColourRef` has red in its low byte, a `Pixel` has blue there, and `pixelOf` and `colourOf`
 * convert between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw/Brush.h"
#include "platform/draw/Colour.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/Pen.h"
#include "platform/draw/Surface.h"

namespace {

using platform::CBrush;
using platform::CDrawContext;
using platform::ColourRef;
using platform::CPen;
using platform::CSurface;
using platform::rgb;

// The three colours differ from one another, so a pixel read back tells outline, inside and
// untouched apart; the channels within each differ too, so swapped channels would show.
constexpr ColourRef Background = rgb(1, 2, 3);
constexpr ColourRef PenColour = rgb(200, 10, 20);
constexpr ColourRef BrushColour = rgb(30, 40, 250);

TEST(SurfaceColourTest, ColourRefIsRedPlus256GreenPlus65536Blue) {
    EXPECT_EQ(rgb(1, 2, 3), 1u + 256u * 2u + 65536u * 3u);
    EXPECT_EQ(rgb(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(rgb(0, 0, 255), 0xFF0000u);
}

TEST(SurfaceTest, StoresPixelsAsXrgbAndReportsColourRefs) {
    CSurface surface(3, 2);
    surface.fill(rgb(0x12, 0x34, 0x56));
    // The raw pixel has red in bits 16 to 23, while the same colour as a `ColourRef` is 0x563412.
    EXPECT_EQ(surface.pixels()[0], 0x00123456u);
    EXPECT_EQ(surface.pixel(2, 1), rgb(0x12, 0x34, 0x56));
    // Column 3 is the first one past a width of 3; without a bounds check it would read the start
    // of row 1.
    EXPECT_EQ(surface.pixel(3, 0), platform::InvalidColour);
    EXPECT_EQ(surface.pixel(0, -1), platform::InvalidColour);
}

// One bad dimension empties both: a 0 x 5 surface reports height 0 as well, not 5.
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
class SurfaceDrawingTest : public testing::Test {
protected:
    static constexpr int Width = 16;
    static constexpr int Height = 12;

    // All members are constructed before this body runs, so the addresses of `pen` and `brush` are
    // valid here although both are declared after `dc`.
    SurfaceDrawingTest() {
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

// `name` becomes part of the test's name, so gtest needs it to be unique in the list and free of
// spaces. The edges go to `rectangle` unchanged and may lie outside the surface.
struct CRectangleCase {
    const char* name;
    int left, top, right, bottom;
};

std::ostream& operator<<(std::ostream& out, const CRectangleCase& c) {
    return out << c.name;
}

// `TestWithParam` would bring in a second `testing::Test` base beside the fixture's own;
// `WithParamInterface` adds just the parameter.
class SurfaceRectangleTest : public SurfaceDrawingTest, public testing::WithParamInterface<CRectangleCase> {};

// The colour the rule gives a pixel: outline on the first and last column and row of the
// covered span, brush inside, untouched outside.
ColourRef expectedRectanglePixel(int x, int y, int left, int top, int right, int bottom) {
    // `right` and `bottom` are excluded, so equal edges cover nothing: with left 3 and right 3 no
    // x passes.
    if (x < left || x >= right || y < top || y >= bottom) {
        return Background;
    }
    // `right` is greater than x here, and x is a surface column, so `right - 1` cannot overflow
    // even in the case with INT_MIN and INT_MAX. A span two wide has no inside: for left 4 and
    // right 6, column 4 is the first and column 5 the last.
    if (x == left || x == right - 1 || y == top || y == bottom - 1) {
        return PenColour;
    }
    return BrushColour;
}

TEST_P(SurfaceRectangleTest, CoversTheHalfOpenSpanWithOutlineAndFill) {
    const CRectangleCase& c = GetParam();
    dc.rectangle(c.left, c.top, c.right, c.bottom);
    // Every pixel of the surface is visited, not just the rectangle, so a store outside the span
    // fails too.
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            ASSERT_EQ(surface.pixel(x, y), expectedRectanglePixel(x, y, c.left, c.top, c.right, c.bottom))
                << "at (" << x << ", " << y << ")";
        }
    }
}

// Clipping must not move the outline to the surface's border. For {-2, -3, 4, 5} the left and top
// outlines are off the surface, so pixel (0, 0) has the brush colour and the outline shows only in
// column 3 and row 4. In "Extremes" the width, INT_MAX - INT_MIN, does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, SurfaceRectangleTest,
    testing::Values(
        CRectangleCase{"ZeroWidth", 3, 3, 3, 8}, CRectangleCase{"ZeroHeight", 3, 3, 8, 3},
        CRectangleCase{"OnePixel", 4, 5, 5, 6}, CRectangleCase{"TwoByTwo", 4, 5, 6, 7},
        CRectangleCase{"OneWide", 4, 2, 5, 9}, CRectangleCase{"OneHigh", 2, 4, 10, 5},
        CRectangleCase{"ThreeByThree", 6, 6, 9, 9}, CRectangleCase{"Larger", 2, 3, 12, 10},
        CRectangleCase{"TopLeftEdge", 0, 0, 4, 4}, CRectangleCase{"BottomRightEdge", 12, 8, 16, 12},
        CRectangleCase{"OutsideTopLeft", -2, -3, 4, 5}, CRectangleCase{"OutsideBottomRight", 13, 9, 20, 30},
        CRectangleCase{"WholeBuffer", 0, 0, 16, 12}, CRectangleCase{"BeyondTheBuffer", -5, -5, 100, 100},
        CRectangleCase{"FarOutside", 20, 20, 30, 30},
        CRectangleCase{"Extremes", INT_MIN, INT_MIN, INT_MAX, INT_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

// The three rectangles do not overlap, so each check sees one call's pixels. Three by three is the
// smallest size with an inside, the single pixel (10, 6); column 12 is the excluded right edge.
TEST_F(SurfaceDrawingTest, SmallRectanglesAreAllOutline) {
    dc.rectangle(1, 1, 2, 2);
    EXPECT_EQ(surface.pixel(1, 1), PenColour);
    dc.rectangle(5, 5, 7, 7);
    for (const auto& [x, y] : {std::pair{5, 5}, {6, 5}, {5, 6}, {6, 6}}) {
        EXPECT_EQ(surface.pixel(x, y), PenColour);
    }
    dc.rectangle(9, 5, 12, 8);
    EXPECT_EQ(surface.pixel(10, 6), BrushColour);
    EXPECT_EQ(surface.pixel(12, 6), Background);
}

// The edges are put in order before the half-open rule applies: 8 and 3 give columns 3 to 7, so
// column 8 stays background although it was passed as `left`.
TEST_F(SurfaceDrawingTest, SwappedEdgesCoverTheSameSpan) {
    dc.rectangle(8, 6, 3, 2);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            ASSERT_EQ(surface.pixel(x, y), expectedRectanglePixel(x, y, 3, 2, 8, 6)) << x << ", " << y;
        }
    }
}

TEST_F(SurfaceDrawingTest, SelectReturnsThePreviousObjectAndNullChangesNothing) {
    const CPen otherPen(rgb(9, 9, 9));
    const CBrush otherBrush(rgb(8, 8, 8));
    EXPECT_EQ(dc.selectPen(&otherPen), &pen);
    EXPECT_EQ(dc.selectBrush(&otherBrush), &brush);
    // Null comes back for null, not the current object, so a caller cannot use this call to ask
    // what is selected. The rectangle below shows that the other pen and brush are still in use.
    EXPECT_EQ(dc.selectPen(nullptr), nullptr);
    EXPECT_EQ(dc.selectBrush(nullptr), nullptr);
    dc.rectangle(0, 0, 3, 3);
    EXPECT_EQ(surface.pixel(0, 0), rgb(9, 9, 9));
    EXPECT_EQ(surface.pixel(1, 1), rgb(8, 8, 8));
    // Besides checking the returned pointers, this puts the fixture's objects back: `otherPen` and
    // `otherBrush` end with this body, while `dc` lives on in the fixture.
    EXPECT_EQ(dc.selectPen(&pen), &otherPen);
    EXPECT_EQ(dc.selectBrush(&brush), &otherBrush);
    EXPECT_EQ(dc.selectSurface(nullptr), &surface);
}

TEST(SurfaceDrawContextTest, NewContextDrawsWithABlackPenAndAWhiteBrush) {
    CSurface surface(4, 4);
    surface.fill(Background);
    CDrawContext dc;
    dc.selectSurface(&surface);
    dc.rectangle(0, 0, 3, 3);
    EXPECT_EQ(surface.pixel(0, 0), rgb(0, 0, 0));
    EXPECT_EQ(surface.pixel(1, 1), rgb(255, 255, 255));
    EXPECT_EQ(surface.pixel(3, 3), Background);
}

TEST(SurfaceDrawContextTest, WithoutASurfaceNothingIsDrawnAndTheCurrentPointStillMoves) {
    CSurface surface(8, 8);
    surface.fill(Background);
    CDrawContext dc;
    dc.rectangle(0, 0, 8, 8);
    dc.moveTo(0, 0);
    // The line leaves no pixels without a surface but still moves the current point to (3, 0),
    // where the next line starts. A line leaves out its end point, so that one colours columns 3,
    // 4 and 5 and not 6.
    dc.lineTo(3, 0);
    dc.selectSurface(&surface);
    dc.lineTo(6, 0);
    EXPECT_EQ(surface.pixel(0, 0), Background);
    EXPECT_EQ(surface.pixel(2, 0), Background);
    EXPECT_EQ(surface.pixel(3, 0), rgb(0, 0, 0));
    EXPECT_EQ(surface.pixel(5, 0), rgb(0, 0, 0));
    EXPECT_EQ(surface.pixel(6, 0), Background);
}

// The surface's stores against pixel-by-pixel versions of their rules, on random rectangles and
// masks that reach past every side, over random pixels (top bytes included, which a blend of no
// coverage must keep). The large surface is above the size from which rectangles ask for their
// rows ahead of the stores, the small ones below it.
using platform::Pixel;

// Holds its pixels row after row without padding, the layout in which the test also reads and
// writes `CSurface::pixels()`.
class CReferenceSurface {
public:
    // The generator is taken by reference and advanced once per pixel, so the operations drawn
    // from it later depend on the surface's size.
    CReferenceSurface(int width, int height, std::mt19937& random)
        : width(width), height(height), pixels(static_cast<std::size_t>(width) * height) {
        for (Pixel& pixel : pixels) {
            pixel = static_cast<Pixel>(random());
        }
    }

    // Clips by dropping single pixels, which needs no arithmetic on edges. The signs are tested
    // first, because a negative coordinate cast to `std::size_t` would become a huge index.
    void put(long long x, long long y, Pixel value) {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            pixels[static_cast<std::size_t>(y) * width + x] = value;
        }
    }
    // Has no bounds check, unlike `put`; the caller must have checked the coordinates.
    Pixel at(long long x, long long y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // The outline test uses the unclipped edges, so an edge off the surface is not redrawn at its
    // border. Passing the same value for `edge` and `inside` makes this a plain fill.
    void frameRect(long long left, long long top, long long right, long long bottom, Pixel edge,
                   Pixel inside) {
        for (long long y = top; y < bottom; ++y) {
            for (long long x = left; x < right; ++x) {
                put(x, y, x == left || x == right - 1 || y == top || y == bottom - 1 ? edge : inside);
            }
        }
    }
    void blendMask(long long x, long long y, const std::vector<std::uint8_t>& mask, int maskWidth,
                   int maskRows, Pixel source) {
        for (int row = 0; row < maskRows; ++row) {
            for (int column = 0; column < maskWidth; ++column) {
                // The mask is indexed by its own row and column, so a part cut off at the left or
                // top does not shift the rest.
                const unsigned c = mask[static_cast<std::size_t>(row) * maskWidth + column];
                const long long px = x + column;
                const long long py = y + row;
                if (c == 0 || px < 0 || py < 0 || px >= width || py >= height) {
                    continue;
                }
                // Starting from 0 clears the top byte of any pixel with coverage above 0; zero
                // coverage was skipped above, so there the old top byte stays.
                Pixel blended = 0;
                for (int shift : {16, 8, 0}) {
                    const Pixel s = (source >> shift) & 0xFF;
                    const Pixel t = (at(px, py) >> shift) & 0xFF;
                    // Adding 127 before dividing by 255 rounds to nearest: source 3 over target 0
                    // at coverage 50 gives (150 + 127) / 255 = 1, where plain division gives 0.
                    // Exact halves cannot occur because 255 is odd. Coverage 255 gives the source
                    // value exactly.
                    blended |= ((s * c + t * (255 - c) + 127) / 255) << shift;
                }
                put(px, py, blended);
            }
        }
    }

    int width;
    int height;
    std::vector<Pixel> pixels;
};

// A failed ASSERT returns only from this function, so the caller has to check `HasFatalFailure()`
// itself to stop.
void expectSamePixels(const CSurface& surface, const CReferenceSurface& reference, const std::string& what) {
    const Pixel* const pixels = surface.pixels();
    for (std::size_t i = 0; i < reference.pixels.size(); ++i) {
        ASSERT_EQ(pixels[i], reference.pixels[i])
            << what << " at (" << i % reference.width << ", " << i / reference.width << ")";
    }
}

// The whole buffer is compared after each operation, so the work grows with width x height x
// operations; "Large" compares 648,000 pixels 60 times.
struct CRandomSurfaceCase {
    const char* name;
    int width;
    int height;
    int operations;
};

std::ostream& operator<<(std::ostream& out, const CRandomSurfaceCase& c) {
    return out << c.name;
}

class SurfaceRandomStoresTest : public testing::TestWithParam<CRandomSurfaceCase> {};

TEST_P(SurfaceRandomStoresTest, RectanglesAndMasksMatchThePixelByPixelRules) {
    const CRandomSurfaceCase& c = GetParam();
    // The fixed seed makes a failing operation number repeatable with the same standard library;
    // adding the width gives surfaces of different widths different sequences.
    std::mt19937 random(20261218u + static_cast<unsigned>(c.width));
    CReferenceSurface reference(c.width, c.height, random);
    CSurface surface(c.width, c.height);
    // Both sides must start from the same pixels, random top bytes included, or the first
    // comparison would fail before any store was at fault.
    std::copy(reference.pixels.begin(), reference.pixels.end(), surface.pixels());

    // Edges from well outside to well inside, sizes from nothing to past the surface, with small
    // sizes (where the stores take their short paths) as likely as large ones.
    const auto coordinate = [&](int extent) {
        return std::uniform_int_distribution<long long>(-40, extent + 40)(random);
    };
    const auto length = [&](int extent) {
        const int most = (random() % 2 == 0) ? 20 : extent + 80;
        return std::uniform_int_distribution<long long>(0, most)(random);
    };
    for (int op = 0; op < c.operations; ++op) {
        // Each value is drawn in a statement of its own, which fixes the order of the draws; as
        // arguments of one call their order would be up to the compiler.
        const long long left = coordinate(c.width);
        const long long top = coordinate(c.height);
        const long long right = left + length(c.width);
        const long long bottom = top + length(c.height);
        // The mask clears the top byte, leaving a plain colour that survives the conversion to a
        // `ColourRef` and back in the mask case.
        const auto edge = static_cast<Pixel>(random()) & 0xFFFFFF;
        const auto inside = static_cast<Pixel>(random()) & 0xFFFFFF;
        const std::string what = "operation " + std::to_string(op) + " (" + std::to_string(left) + ", " +
                                 std::to_string(top) + ", " + std::to_string(right) + ", " +
                                 std::to_string(bottom) + ")";
        switch (random() % 3) {
        case 0:
            surface.frameRect(left, top, right, bottom, edge, inside);
            reference.frameRect(left, top, right, bottom, edge, inside);
            break;
        case 1:
            surface.fillRect(left, top, right, bottom, inside);
            reference.frameRect(left, top, right, bottom, inside, inside);
            break;
        default: {
            // Glyph-sized masks, with coverage as glyphs have it: mostly none or full, the rest
            // anything in between.
            const int maskWidth = static_cast<int>(std::min(right - left, 100LL));
            const int maskRows = static_cast<int>(std::min(bottom - top, 100LL));
            // A zero length gives an empty mask, whose `data()` may be null; the width or row
            // count passed with it is then 0.
            std::vector<std::uint8_t> mask(static_cast<std::size_t>(maskWidth) * maskRows);
            for (std::uint8_t& coverage : mask) {
                const unsigned kind = random() % 4;
                coverage = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<std::uint8_t>(random());
            }
            // `blendMask` takes a `ColourRef` while the reference works on pixels, so the same
            // colour is handed over in two layouts.
            const ColourRef colour = platform::colourOf(edge);
            surface.blendMask(left, top, mask.data(), maskWidth, maskRows, colour);
            reference.blendMask(left, top, mask, maskWidth, maskRows, platform::pixelOf(colour));
            break;
        }
        }
        expectSamePixels(surface, reference, what);
        // Once the buffers differ, later comparisons would mostly repeat the same mismatch, so the
        // first bad operation ends the test.
        if (testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, SurfaceRandomStoresTest,
                         testing::Values(CRandomSurfaceCase{"Tiny", 3, 2, 400},
                                         CRandomSurfaceCase{"Narrow", 1, 40, 400},
                                         CRandomSurfaceCase{"Small", 37, 23, 2000},
                                         CRandomSurfaceCase{"CellSized", 250, 500, 300},
                                         CRandomSurfaceCase{"Large", 1080, 600, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every source, target and coverage value of one channel: the blend is the rounded quotient.
TEST(SurfaceBlendTest, EachChannelIsTheRoundedWeightedMeanForEveryValue) {
    constexpr int Values = 256;
    // The column is the coverage and the row is the target value, so one blend of the whole
    // surface covers all 65,536 pairs for a source value.
    std::vector<std::uint8_t> mask(Values * Values);
    for (int target = 0; target < Values; ++target) {
        for (int coverage = 0; coverage < Values; ++coverage) {
            mask[static_cast<std::size_t>(target) * Values + coverage] = static_cast<std::uint8_t>(coverage);
        }
    }
    CSurface surface(Values, Values);
    for (unsigned source = 0; source < Values; ++source) {
        // The previous blend overwrote the targets, so they are set again for each source value.
        for (int target = 0; target < Values; ++target) {
            const auto t = static_cast<std::uint8_t>(target);
            for (int coverage = 0; coverage < Values; ++coverage) {
                surface.setPixel(coverage, target, platform::pixelOf(rgb(t, t, t)));
            }
        }
        const auto s = static_cast<std::uint8_t>(source);
        // Red rises while blue falls, and the two are never equal because they add up to 255, so a
        // mix-up of channels shows. Green keeps a source of 0.
        surface.blendMask(0, 0, mask.data(), Values, Values, rgb(s, 0, 255 - s));
        for (unsigned target = 0; target < Values; ++target) {
            for (unsigned coverage = 0; coverage < Values; ++coverage) {
                // Worked out in `unsigned`, where the largest sum, 255 x 255 + 127, fits easily;
                // the quotient is at most 255, so the cast loses nothing.
                const auto mean = [&](unsigned value) {
                    return static_cast<std::uint8_t>((value * coverage + target * (255 - coverage) + 127) /
                                                     255);
                };
                ASSERT_EQ(surface.pixel(static_cast<int>(coverage), static_cast<int>(target)),
                          rgb(mean(source), mean(0), mean(255 - source)))
                    << "source " << source << ", target " << target << ", coverage " << coverage;
            }
        }
    }
}

} // namespace

// A copy to a window clipped to a 100 x 50 source and an 80 x 40 target: what falls outside
// either is cut off, and source and target move together so each pixel keeps its place.
TEST(SurfaceClipCopy, CutsWhatLiesOutsideTheSourceOrTheTarget) {
    // x, y, width, height, sourceX, sourceY
    using Area = std::vector<std::int32_t>;
    // `clipped` lists all six values, so a case also fails when a value that should have stayed
    // the same changes.
    struct CCase {
        const char* what;
        Area asked;
        Area clipped;
    };
    // A cut at the left or top moves both origins and shrinks the size by the same amount: x -7
    // with source x 10 becomes x 0, source x 17 and width 13. A cut at the right or bottom changes
    // only the size: source x 70 plus 50 passes 100, so width 30 remains.
    const CCase cases[] = {
        {"inside both", {5, 6, 20, 10, 30, 20}, {5, 6, 20, 10, 30, 20}},
        {"source left of its origin", {10, 0, 20, 10, -5, 0}, {15, 0, 15, 10, 0, 0}},
        {"source above its origin", {0, 10, 20, 10, 0, -4}, {0, 14, 20, 6, 0, 0}},
        {"target left of its origin", {-7, 0, 20, 10, 10, 0}, {0, 0, 13, 10, 17, 0}},
        {"target above its origin", {0, -3, 20, 10, 0, 10}, {0, 0, 20, 7, 0, 13}},
        {"past the source's right edge", {0, 0, 50, 10, 70, 0}, {0, 0, 30, 10, 70, 0}},
        {"past the target's bottom edge", {0, 35, 20, 10, 0, 0}, {0, 35, 20, 5, 0, 0}},
    };
    const CSurface source(100, 50);
    for (const CCase& c : cases) {
        // `clipCopy` changes its arguments in place, so it works on a copy and the table stays as
        // written.
        Area a = c.asked;
        EXPECT_TRUE(platform::clipCopy(a[0], a[1], a[2], a[3], a[4], a[5], source, 80, 40)) << c.what;
        EXPECT_EQ(a, c.clipped) << c.what;
    }
    // x 90 is already past the target's width of 80, so no pixel is left, and the result is false.
    Area right{90, 0, 20, 10, 0, 0};
    EXPECT_FALSE(
        platform::clipCopy(right[0], right[1], right[2], right[3], right[4], right[5], source, 80, 40))
        << "wholly right of the target";
    // Without a target size only the source clips, as where the window system clips itself.
    Area far{500, 0, 20, 10, 0, 0};
    EXPECT_TRUE(platform::clipCopy(far[0], far[1], far[2], far[3], far[4], far[5], source));
    EXPECT_EQ(far[2], 20);
}
