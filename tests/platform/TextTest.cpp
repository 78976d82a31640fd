#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "platform/draw/Colour.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/Surface.h"
#include "platform/text/Font.h"
#include "platform/text/LogFont.h"

namespace {

using platform::CDrawContext;
using platform::CFont;
using platform::ColourRef;
using platform::CSurface;
using platform::LogFont;
using platform::rgb;
using platform::TextExtent;

constexpr ColourRef Background = rgb(20, 30, 40);
constexpr ColourRef Ink = rgb(200, 100, 250);

// The record the game fills in for its head-up font, with its height in pixels.
LogFont hudFontRecord(int height) {
    LogFont record;
    record.height = height;
    record.weight = platform::FontWeightNormal;
    record.charSet = 1;
    record.faceName = "Times New Roman";
    return record;
}

// The font or a failed test: the fonts are a dependency of the build, not optional.
std::unique_ptr<CFont> requireFont(const LogFont& record) {
    auto font = CFont::create(record);
    EXPECT_NE(font, nullptr) << "no font for \"" << record.faceName << "\" (is fonts-liberation2 installed?)";
    return font;
}

TEST(TextFontTest, TimesNewRomanIsServedByLiberationSerif) {
    const auto font = requireFont(hudFontRecord(-12));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->familyName(), "Liberation Serif");
    EXPECT_EQ(font->emPixels(), 12);
}

// A generic family takes the face the font configuration chooses for it; a named face is never
// served by such a fallback.
TEST(TextFontTest, AGenericFamilyIsServedByTheConfiguredFace) {
    LogFont record = hudFontRecord(-12);
    record.faceName = "sans-serif";
    const auto font = requireFont(record);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->familyName().empty());
    EXPECT_NE(font->familyName(), "sans-serif");
    EXPECT_NE(font->familyName(), "Liberation Serif");
}

TEST(TextFontTest, AMissingFaceGivesNoFont) {
    LogFont record = hudFontRecord(-12);
    record.faceName = "No Such Face Anywhere";
    EXPECT_EQ(CFont::create(record), nullptr);
    record.faceName.clear();
    EXPECT_EQ(CFont::create(record), nullptr);
}

struct CMetricsCase {
    int height;
    int ascent, descent;
    int aveCharWidth;
};

std::ostream& operator<<(std::ostream& out, const CMetricsCase& c) {
    return out << "height " << c.height;
}

class TextFontMetricsTest : public testing::TestWithParam<CMetricsCase> {};

// usWinAscent 1825, usWinDescent 443 and xAvgCharWidth 1124 of 2048 units, scaled and
// rounded. At 16 pixels the face's own rounded ascender would say 15.
TEST_P(TextFontMetricsTest, AscentDescentAndAverageWidthComeFromTheOs2Table) {
    const CMetricsCase& c = GetParam();
    const auto font = requireFont(hudFontRecord(c.height));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->metrics().ascent, c.ascent);
    EXPECT_EQ(font->metrics().descent, c.descent);
    EXPECT_EQ(font->metrics().height, c.ascent + c.descent);
    EXPECT_EQ(font->metrics().aveCharWidth, c.aveCharWidth);
}

INSTANTIATE_TEST_SUITE_P(EmSizes, TextFontMetricsTest,
                         testing::Values(CMetricsCase{-12, 11, 3, 7}, CMetricsCase{-16, 14, 3, 9},
                                         CMetricsCase{-36, 32, 8, 20}, CMetricsCase{-51, 45, 11, 28},
                                         // A positive height asks for the cell: em 12 and em 36.
                                         CMetricsCase{14, 11, 3, 7}, CMetricsCase{40, 32, 8, 20}));

struct CExtentCase {
    const char* text;
    int height;
    TextExtent extent;
};

std::ostream& operator<<(std::ostream& out, const CExtentCase& c) {
    return out << '"' << c.text << "\" at " << -c.height;
}

class TextExtentTest : public testing::TestWithParam<CExtentCase> {};

// Sums of the hinted advances of Liberation Serif in the pinned hinting mode; another face
// gives other widths.
TEST_P(TextExtentTest, MatchesTheMetricCompatibleSerif) {
    const CExtentCase& c = GetParam();
    const auto font = requireFont(hudFontRecord(c.height));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->extent(c.text), c.extent);
}

INSTANTIATE_TEST_SUITE_P(
    HudTexts, TextExtentTest,
    testing::Values(CExtentCase{"QUADS", -12, {43, 14}}, CExtentCase{"LINES", -12, {34, 14}},
                    CExtentCase{"PAUSE", -12, {39, 14}}, CExtentCase{"VARNEL  KODRAX", -12, {108, 14}},
                    CExtentCase{"QUADS", -36, {124, 40}}, CExtentCase{"LINES", -36, {102, 40}},
                    CExtentCase{"PAUSE", -36, {114, 40}}, CExtentCase{"VARNEL  KODRAX", -36, {318, 40}},
                    CExtentCase{"", -12, {0, 14}}));

TEST(TextFontTest, BoldWeightPicksTheBoldFace) {
    const auto regular = requireFont(hudFontRecord(-36));
    LogFont boldRecord = hudFontRecord(-36);
    boldRecord.weight = platform::FontWeightBold;
    const auto bold = requireFont(boldRecord);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->familyName(), "Liberation Serif");
    EXPECT_GT(bold->extent("QUADS").cx, regular->extent("QUADS").cx);
}

// A surface of one colour with a context that draws transparent text in another.
class TextDrawingTest : public testing::Test {
protected:
    void SetUp() override {
        font = requireFont(hudFontRecord(-36));
        ASSERT_NE(font, nullptr);
        surface.fill(Background);
        dc.selectSurface(&surface);
        dc.selectFont(font.get());
        dc.setBackgroundMode(platform::BackgroundMode::Transparent);
        dc.setTextColour(Ink);
    }

    struct CInkBox {
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // right and bottom inclusive
        int pixels = 0;
        int fullPixels = 0;
    };

    // Where the pixels differ from the background; each must be a blend of background and ink.
    CInkBox findInk(const CSurface& target) const {
        CInkBox box;
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                const ColourRef colour = target.pixel(x, y);
                if (colour == Background) {
                    continue;
                }
                expectBlendOfBackgroundAndInk(colour, x, y);
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.pixels;
                box.fullPixels += colour == Ink;
            }
        }
        return box;
    }

    // colour = background + (ink - background) x a / 255 in every channel for one coverage a.
    static void expectBlendOfBackgroundAndInk(ColourRef colour, int x, int y) {
        const int red = platform::redOf(colour), green = platform::greenOf(colour),
                  blue = platform::blueOf(colour);
        const double coverage = (red - 20) / 180.0;
        EXPECT_NEAR(green, 30 + 70 * coverage, 1.0) << "at (" << x << ", " << y << ")";
        EXPECT_NEAR(blue, 40 + 210 * coverage, 1.0) << "at (" << x << ", " << y << ")";
        EXPECT_GE(coverage, 0.0);
        EXPECT_LE(coverage, 1.0);
    }

    std::unique_ptr<CFont> font;
    CSurface surface{400, 100};
    CDrawContext dc;
};

TEST_F(TextDrawingTest, InkLandsInsideTheExtentBoxInTheTextColour) {
    constexpr int X = 30, Y = 20;
    const TextExtent extent = dc.textExtent("QUADS");
    dc.textOut(X, Y, "QUADS");
    const CInkBox ink = findInk(surface);
    EXPECT_GE(ink.left, X);
    EXPECT_GE(ink.top, Y);
    EXPECT_LT(ink.right, X + extent.cx);
    EXPECT_LT(ink.bottom, Y + extent.cy);
    EXPECT_GT(ink.fullPixels, 100);
    EXPECT_GT(ink.pixels, ink.fullPixels); // anti-aliased edges
}

TEST_F(TextDrawingTest, CapitalsStandOnTheBaselineAscentPixelsBelowTheTop) {
    constexpr int X = 30, Y = 20;
    dc.textOut(X, Y, "LINES");
    const CInkBox ink = findInk(surface);
    const int baseline = Y + font->metrics().ascent;
    EXPECT_EQ(ink.bottom, baseline - 1);
    // The capitals' height is about 0.66 em above the baseline.
    EXPECT_NEAR(baseline - ink.top, 0.66 * 36, 2.0);
}

TEST_F(TextDrawingTest, TextPartlyOutsideIsClippedExactly) {
    constexpr int ShiftX = 100, ShiftY = 50;
    CSurface wide(400 + ShiftX, 100 + ShiftY);
    wide.fill(Background);
    CDrawContext wideDc;
    wideDc.selectSurface(&wide);
    wideDc.selectFont(font.get());
    wideDc.setBackgroundMode(platform::BackgroundMode::Transparent);
    wideDc.setTextColour(Ink);

    // A centred title wider than the surface starts at a negative x.
    const int x = (250 - dc.textExtent("VARNEL  KODRAX").cx) / 2;
    ASSERT_LT(x, 0);
    dc.textOut(x, -20, "VARNEL  KODRAX");
    wideDc.textOut(x + ShiftX, -20 + ShiftY, "VARNEL  KODRAX");
    for (int py = 0; py < surface.height(); ++py) {
        for (int px = 0; px < surface.width(); ++px) {
            ASSERT_EQ(surface.pixel(px, py), wide.pixel(px + ShiftX, py + ShiftY)) << px << ", " << py;
        }
    }
    EXPECT_GT(findInk(surface).pixels, 0);
}

TEST_F(TextDrawingTest, OpaqueTextFillsItsBoxWithTheBackgroundColour) {
    constexpr ColourRef Box = rgb(20, 30, 40);
    surface.fill(rgb(0, 0, 0));
    dc.setBackgroundMode(platform::BackgroundMode::Opaque);
    dc.setBackgroundColour(Box);
    const TextExtent extent = dc.textExtent("PAUSE");
    dc.textOut(10, 10, "PAUSE");
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const bool inside = x >= 10 && x < 10 + extent.cx && y >= 10 && y < 10 + extent.cy;
            if (!inside) {
                ASSERT_EQ(surface.pixel(x, y), rgb(0, 0, 0)) << x << ", " << y;
            } else {
                expectBlendOfBackgroundAndInk(surface.pixel(x, y), x, y);
            }
        }
    }
}

TEST_F(TextDrawingTest, WithoutAFontNothingIsDrawnOrMeasured) {
    CDrawContext bare;
    bare.selectSurface(&surface);
    EXPECT_EQ(bare.textExtent("QUADS"), (TextExtent{0, 0}));
    bare.textOut(10, 10, "QUADS");
    EXPECT_EQ(findInk(surface).pixels, 0);
}

TEST_F(TextDrawingTest, SelectingNoFontKeepsTheCurrentOne) {
    // A font that could not be made is null; the game selects it anyway and goes on.
    EXPECT_EQ(dc.selectFont(nullptr), nullptr);
    EXPECT_EQ(dc.textExtent("QUADS"), (TextExtent{124, 40}));
    const auto small = requireFont(hudFontRecord(-12));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(dc.selectFont(small.get()), font.get());
    EXPECT_EQ(dc.textMetrics().height, 14);
}

} // namespace
