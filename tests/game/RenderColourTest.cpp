/*
 * Checks the colour arithmetic of the cells in steps: scaling one component, scaling a colour,
 * deriving bevel edges, reading the base colours, and finally choosing a cell's outline, fill and
 * bevel from its state. Tables of literal results drive the loops, so the expected values do not
 * depend on the functions under test, and SCOPED_TRACE puts the failing row into the message. The
 * tests share only constants and can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/CellColours.h"
#include "tests/game/RenderTestSupport.h"

namespace {

using platform::ColourRef;
using platform::rgb;
using render_test::describe;

// The components that occur, by factor: what 240, 96 and 128 scale to (-1: never met).
struct CScaleRow {
    float factor;
    std::int32_t of240;
    std::int32_t of96;
    std::int32_t of128;
};

// Products are cut, not rounded: 240 x 0.78 = 187.2 gives 187, but 128 x 0.78 = 99.84 also drops
// to 99, and 96 x 0.58 = 55.68 to 55.
const CScaleRow scaleRows[] = {
    {1.0f, 240, 96, 128}, {0.78f, 187, 74, 99}, {0.5f, 120, 48, 64},
    {0.8f, 192, 76, -1},  {0.68f, 163, 65, -1}, {0.58f, 139, 55, -1},
    {0.55f, 132, 52, 70}, {0.4f, 96, 38, 51},   {0.7f, 167, 67, -1},
};

TEST(RenderColourTest, ScaleTruncatesTheExactProductOfEveryFactor) {
    for (const CScaleRow& row : scaleRows) {
        SCOPED_TRACE(row.factor);
        EXPECT_EQ(scale(240, row.factor), row.of240);
        EXPECT_EQ(scale(96, row.factor), row.of96);
        // A negative entry means there is no expectation for 128 at this factor, so the row must
        // not be compared.
        if (row.of128 >= 0) {
            EXPECT_EQ(scale(128, row.factor), row.of128);
        }
    }
}

// 0.7f is slightly less than 0.7, so the exact product is about 167.999997 and truncates to 167. A
// product rounded to float before the cut would give 168.
TEST(RenderColourTest, ScaleKeepsSinglePrecisionFactorsExact) {
    // In single precision 240 x 0.7 rounds up to 168.
    EXPECT_EQ(scale(240, 0.7f), 167);
    EXPECT_EQ(scaleColour(rgb(240, 96, 128), 0.55f), rgb(132, 52, 70));
}

struct CBevelColumn {
    std::uint8_t fill;
    std::uint8_t light;
    std::uint8_t dark;
};

// Light is the fill x 1.2 capped at 255, dark the fill x 0.8, both cut: 240 gives 288, so 255, and
// 192; 74 gives 88.8 and 59.2, so 88 and 59. The fills are components that scaleRows holds.
const CBevelColumn bevelColumns[] = {
    {240, 255, 192}, {96, 115, 76}, {128, 153, 102}, {187, 224, 149}, {74, 88, 59}, {99, 118, 79},
    {192, 230, 153}, {76, 91, 60},  {139, 166, 111}, {55, 66, 44},    {38, 45, 30}, {51, 61, 40},
};

TEST(RenderColourTest, BevelLightAndDarkOfEveryFillComponent) {
    for (const CBevelColumn& column : bevelColumns) {
        // Widened to int because a std::uint8_t would be streamed as a character, not as a number.
        SCOPED_TRACE(int{column.fill});
        // Each component separately: put the component in one channel, others at 0.
        EXPECT_EQ(bevelLight(rgb(column.fill, 0, 0)), rgb(column.light, 0, 0));
        EXPECT_EQ(bevelLight(rgb(0, column.fill, 0)), rgb(0, column.light, 0));
        EXPECT_EQ(bevelLight(rgb(0, 0, column.fill)), rgb(0, 0, column.light));
        EXPECT_EQ(bevelDark(rgb(column.fill, column.fill, column.fill)),
                  rgb(column.dark, column.dark, column.dark));
    }
}

TEST(RenderColourTest, ColourTableHoldsTheEightBaseColours) {
    const ColourRef expected[] = {rgb(240, 240, 240), rgb(240, 96, 96),  rgb(96, 240, 96),
                                  rgb(96, 96, 240),   rgb(96, 240, 240), rgb(240, 96, 240),
                                  rgb(240, 240, 96),  rgb(128, 128, 128)};
    // Colour numbers start at 1, the expected array at 0. Entry 0 of the table is not checked
    // here.
    for (std::size_t index = 1; index <= 8; ++index) {
        EXPECT_EQ(colourTable[index], expected[index - 1]) << "index " << index;
    }
}

struct CLookCase {
    const char* name;
    std::uint32_t colour;
    CellKind kind;
    // 0 shows a shadow in its own colour and 2 hides it; other values, such as 1 and 7, give grey.
    std::int32_t shadowMode;
    // 0 is flat, 1 bevels cells except shadows, and higher values such as 2 and 5 bevel shadows
    // too.
    std::int32_t cellStyle;
    bool greying;
    CCellLook expected;
};

constexpr ColourRef EmptyOutlineRgb = rgb(48, 48, 48);
constexpr ColourRef EmptyFillRgb = rgb(32, 32, 32);
constexpr CCellLook Empty{EmptyOutlineRgb, EmptyFillRgb, false};

// clang-format off
const CLookCase lookCases[] = {
    {"empty, even bevelled", 0, CellKind::Plain, 0, 2, false, Empty},
    {"empty while greying", 0, CellKind::Solid, 1, 1, true, Empty},
    {"falling red", 2, CellKind::Plain, 0, 0, false, {rgb(187, 74, 74), rgb(240, 96, 96), false}},
    {"locked red", 2, CellKind::Solid, 0, 0, false, {rgb(120, 48, 48), rgb(187, 74, 74), false}},
    {"locked red while greying", 2, CellKind::Solid, 0, 0, true, {rgb(96, 38, 38), rgb(139, 55, 55), false}},
    {"falling red while greying", 2, CellKind::Plain, 0, 0, true, {rgb(163, 65, 65), rgb(192, 76, 76), false}},
    {"greyed cell while greying", 8, CellKind::Solid, 0, 0, true, {rgb(64, 64, 64), rgb(99, 99, 99), false}},
    {"falling grey while greying", 8, CellKind::Plain, 0, 0, true, {rgb(99, 99, 99), rgb(128, 128, 128), false}},
    {"red shadow, own colour", 2, CellKind::Shadow, 0, 0, false, {rgb(132, 52, 52), rgb(96, 38, 38), false}},
    {"red shadow, grey", 2, CellKind::Shadow, 1, 0, false, {rgb(70, 70, 70), rgb(51, 51, 51), false}},
    {"shadow, mode 7 counts as grey", 3, CellKind::Shadow, 7, 0, false, {rgb(70, 70, 70), rgb(51, 51, 51), false}},
    {"shadow while greying keeps shadow factors", 2, CellKind::Shadow, 0, 0, true,
     {rgb(132, 52, 52), rgb(96, 38, 38), false}},
    {"hidden shadow", 2, CellKind::Shadow, 2, 0, false, Empty},
    {"hidden shadow, all bevelled", 2, CellKind::Shadow, 2, 2, false, Empty},
    {"style 1: shadow flat", 2, CellKind::Shadow, 0, 1, false, {rgb(132, 52, 52), rgb(96, 38, 38), false}},
    {"style 1: locked bevelled", 2, CellKind::Solid, 0, 1, false, {rgb(120, 48, 48), rgb(187, 74, 74), true}},
    {"style 2: shadow bevelled", 2, CellKind::Shadow, 1, 2, false, {rgb(70, 70, 70), rgb(51, 51, 51), true}},
    {"style 5 bevels all", 7, CellKind::Plain, 0, 5, false, {rgb(187, 187, 74), rgb(240, 240, 96), true}},
    {"white falling", 1, CellKind::Plain, 0, 2, false, {rgb(187, 187, 187), rgb(240, 240, 240), true}},
};
// clang-format on

TEST(RenderColourTest, CellLookFollowsTheFirstCaseThatApplies) {
    // Example, locked red (240, 96, 96): the outline takes 0.5, giving 120 and 48, the fill 0.78,
    // giving 187 and 74. While greying the factors are 0.4 and 0.58, giving 96, 38 and 139, 55.
    for (const CLookCase& c : lookCases) {
        SCOPED_TRACE(c.name);
        const CCellLook look = cellLook(c.colour, c.kind, c.shadowMode, c.cellStyle, c.greying);
        EXPECT_EQ(describe(look.outline), describe(c.expected.outline));
        EXPECT_EQ(describe(look.fill), describe(c.expected.fill));
        EXPECT_EQ(look.bevelled, c.expected.bevelled);
    }
}

// The table ends at 8, so 9 and 15 must fall back to the empty look, unbevelled even in style 2.
TEST(RenderColourTest, ColourOutsideTheTableLooksEmpty) {
    EXPECT_EQ(cellLook(9, CellKind::Solid, 0, 2, false), Empty);
    EXPECT_EQ(cellLook(15, CellKind::Plain, 0, 0, false), Empty);
}

} // namespace
