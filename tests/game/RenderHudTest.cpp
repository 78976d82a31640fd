/*
 * Compares the head-up texts, centred and counters, with references that place the same strings by
 * textOut at coordinates the tests work out. The tested function and the reference draw on
 * separate marker-filled canvases of equal size, and samePixels compares the whole surfaces, so a
 * stray pixel fails as much as a missing one. The bold rule is tested apart, as a plain function
 * of the height.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/HudText.h"
#include "tests/game/RenderTestSupport.h"

namespace {

using platform::BackgroundMode;
using platform::CFont;
using platform::rgb;
using render_test::CCanvas;
using render_test::samePixels;

// The reference: each text drawn with the primitives alone, transparent and in the HUD grey, at
// the positions the rules give.
struct CPlacedText {
    int x;
    int y;
    std::string_view text;
};

// Sets font, mode and colour itself, so a reference does not depend on what was selected before.
// With a transparent background the marker stays visible between the strokes, and a text drawn
// with an opaque box would differ.
void drawReference(CCanvas& canvas, const CFont& font, std::initializer_list<CPlacedText> texts) {
    canvas.dc.selectFont(&font);
    canvas.dc.setBackgroundMode(BackgroundMode::Transparent);
    canvas.dc.setTextColour(rgb(112, 112, 112));
    for (const CPlacedText& t : texts) {
        canvas.dc.textOut(t.x, t.y, t.text);
    }
}

// Only the magnitude counts, not the sign: 9 and -9 are bold, 8 and -8 are not.
TEST(RenderHudTest, BoldRuleNeedsACharacterHeightAboveEight) {
    EXPECT_FALSE(isHudBold(-8));
    EXPECT_TRUE(isHudBold(-9));
    EXPECT_FALSE(isHudBold(8));
    EXPECT_TRUE(isHudBold(9));
    EXPECT_FALSE(isHudBold(0));
    EXPECT_TRUE(isHudBold(-12));
}

class RenderHudCentredTextTest : public ::testing::Test {
protected:
    // Made anew for each test. It can be null when no font is found, and the helper then records
    // only a non-fatal failure, so tests assert on it before dereferencing.
    std::unique_ptr<CFont> font = render_test::hudFont(-12);
};

// At 250 x 500 the title, 108 x 14 pixels in the serif face at 12 pixels (advances
// 9 9 8 9 7 7 3 3 9 9 9 8 9 9; ascent 11, descent 3), stands at x = (250 - 108) / 2 = 71 and
// y = (25 - 14) / 2 + 6 x 25 = 155.
TEST_F(RenderHudCentredTextTest, TitleIsCentredAcrossTheClientAndInRowSix) {
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->extent(TitleText), (platform::TextExtent{108, 14})) << "the serif face's metrics";
    const int x = 71;
    const int y = 155;

    CCanvas once(250, 500);
    drawCentredText(once.dc, font.get(), TitleText, 250, 25, false);
    CCanvas expectedOnce(250, 500);
    drawReference(expectedOnce, *font, {{x, y, TitleText}});
    EXPECT_TRUE(samePixels(once.surface, expectedOnce.surface));

    CCanvas twice(250, 500);
    drawCentredText(twice.dc, font.get(), TitleText, 250, 25, true);
    CCanvas expectedTwice(250, 500);
    // The bold form is the same text again, one pixel to the right and at the same height.
    drawReference(expectedTwice, *font, {{x, y, TitleText}, {x + 1, y, TitleText}});
    EXPECT_TRUE(samePixels(twice.surface, expectedTwice.surface));
}

TEST_F(RenderHudCentredTextTest, TextWiderThanTheClientStartsLeftOfItHalvedTowardsZero) {
    const auto big = render_test::hudFont(-30);
    ASSERT_NE(big, nullptr);
    const platform::TextExtent size = big->extent(TitleText);
    // A client 81 pixels narrower than the text: x = -81 / 2 = -40, not -41.
    const int clientWidth = size.cx - 81;
    // The canvas takes this width, so it must stay positive.
    ASSERT_GT(clientWidth, 0);
    // A 30-pixel font is taller than the row of 20, so this difference is negative too and is
    // likewise cut towards zero. 6 x 20 = 120 is the top of row six.
    const int y = (20 - size.cy) / 2 + 6 * 20;
    CCanvas canvas(clientWidth, 400);
    drawCentredText(canvas.dc, big.get(), TitleText, clientWidth, 20, false);
    CCanvas expected(clientWidth, 400);
    drawReference(expected, *big, {{-40, y, TitleText}});
    EXPECT_TRUE(samePixels(canvas.surface, expected.surface));
}

TEST_F(RenderHudCentredTextTest, EmptyTextDrawsNothingAndTheFontIsPutBack) {
    ASSERT_NE(font, nullptr);
    const auto other = render_test::hudFont(-20);
    ASSERT_NE(other, nullptr);
    CCanvas canvas(100, 100);
    canvas.dc.selectFont(other.get());
    drawCentredText(canvas.dc, font.get(), "", 100, 10, true);
    CCanvas untouched(100, 100);
    EXPECT_TRUE(samePixels(canvas.surface, untouched.surface));
    drawCentredText(canvas.dc, font.get(), PauseText, 100, 10, true);
    // textExtent measures with the selected font, so matching the 20-pixel font shows that it was
    // selected again after drawing with the 12-pixel one.
    EXPECT_EQ(canvas.dc.textExtent("QUADS"), other->extent("QUADS"));
}

TEST_F(RenderHudCentredTextTest, CountersStandAtTheLeftWithValuesAfterTheOffset) {
    ASSERT_NE(font, nullptr);
    // Lines, best lines, quads, best quads: four different numbers, so a mix-up shows. The offset
    // 52 is added to the margin 9, which puts the values at 61, and at 62 in the second pass.
    const CCounters counters{12, 345, 3, 27};
    CCanvas once(250, 100);
    drawCounters(once.dc, font.get(), counters, 52, 10, false);
    CCanvas expectedOnce(250, 100);
    drawReference(expectedOnce, *font,
                  {{9, 0, "LINES"}, {9, 10, "QUADS"}, {61, 0, ": 12 / 345"}, {61, 10, ": 3 / 27"}});
    EXPECT_TRUE(samePixels(once.surface, expectedOnce.surface));

    CCanvas twice(250, 100);
    drawCounters(twice.dc, font.get(), counters, 52, 10, true);
    CCanvas expectedTwice(250, 100);
    drawReference(expectedTwice, *font,
                  {{9, 0, "LINES"},
                   {9, 10, "QUADS"},
                   {61, 0, ": 12 / 345"},
                   {61, 10, ": 3 / 27"},
                   {10, 0, "LINES"},
                   {10, 10, "QUADS"},
                   {62, 0, ": 12 / 345"},
                   {62, 10, ": 3 / 27"}});
    EXPECT_TRUE(samePixels(twice.surface, expectedTwice.surface));
}

TEST_F(RenderHudCentredTextTest, CounterValuesArePlainDecimalWithTheirSign) {
    ASSERT_NE(font, nullptr);
    // INT_MIN is the hard case: its magnitude 2147483648 does not fit an int, so negating it
    // before printing would overflow.
    const CCounters counters{-7, 0, INT_MIN, INT_MAX};
    // Wide enough for the two ten-digit values, which start at 59.
    CCanvas canvas(400, 60);
    drawCounters(canvas.dc, font.get(), counters, 50, 20, false);
    CCanvas expected(400, 60);
    drawReference(
        expected, *font,
        {{9, 0, "LINES"}, {9, 20, "QUADS"}, {59, 0, ": -7 / 0"}, {59, 20, ": -2147483648 / 2147483647"}});
    EXPECT_TRUE(samePixels(canvas.surface, expected.surface));
}

} // namespace
