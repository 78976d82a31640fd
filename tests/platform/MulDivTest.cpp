/*
 * Runs a table of multiply-then-divide cases through platform::mulDiv and compares each result
 * with the expected one. The table at the end feeds one parameterised test body, so a new case
 * needs only a new row. It covers rounding, signs, a zero divisor and results that do not fit 32
 * bits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "platform/draw/MulDiv.h"

namespace {

struct MulDivCase {
    // An expected value of -1 has two meanings: failure, as for 5 x 3 / 0, or a true quotient, as
    // for -1 x 1 / 2, where -0.5 rounds away from zero.
    std::int32_t number, numerator, denominator, expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MulDivCase.
void PrintTo(const MulDivCase& c, std::ostream* out) {
    *out << c.number << " x " << c.numerator << " / " << c.denominator;
}

class MulDivTest : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTest, RoundsToNearestWithHalvesAwayFromZero) {
    const MulDivCase& c = GetParam();
    EXPECT_EQ(platform::mulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " x " << c.numerator << " / " << c.denominator;
}

// 0x40000000 x 6 / 3 is 0x80000000, one above INT_MAX, so it fails, while its negative is exactly
// INT_MIN and fits.
INSTANTIATE_TEST_SUITE_P(Cases, MulDivTest,
                         testing::Values(
                             // Point sizes at 96 pixels per inch, as the layout asks for them.
                             MulDivCase{9, 96, 72, 12}, MulDivCase{12, 96, 72, 16},
                             MulDivCase{38, 96, 72, 51}, MulDivCase{10, 120, 72, 17},
                             // Rounding of thirds and halves, every sign combination.
                             MulDivCase{4, 1, 3, 1}, MulDivCase{5, 1, 3, 2}, MulDivCase{-5, 1, 3, -2},
                             MulDivCase{5, 1, -3, -2}, MulDivCase{1, 1, 2, 1}, MulDivCase{3, 1, 2, 2},
                             MulDivCase{-1, 1, 2, -1}, MulDivCase{1, -1, 2, -1}, MulDivCase{1, 1, -2, -1},
                             MulDivCase{-1, -1, 2, 1}, MulDivCase{-1, 1, -2, 1}, MulDivCase{-3, 1, 2, -2},
                             MulDivCase{0, 5, 7, 0},
                             // A zero divisor fails.
                             MulDivCase{5, 3, 0, -1}, MulDivCase{0, 0, 0, -1}, MulDivCase{-7, 2, 0, -1},
                             // The product may exceed 32 bits; the result may not.
                             MulDivCase{INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                             MulDivCase{INT_MIN, INT_MIN, INT_MIN, INT_MIN}, MulDivCase{0x40000000, 6, 3, -1},
                             MulDivCase{-0x40000000, 6, 3, INT_MIN}, MulDivCase{INT_MAX, 2, 1, -1},
                             MulDivCase{INT_MIN, -1, 1, -1}, MulDivCase{INT_MIN, 1, -1, -1},
                             MulDivCase{INT_MIN, 1, 1, INT_MIN}));

} // namespace
