/*
 * Runs `mulDiv` over a fixed table of factors, divisors and expected 32-bit results, one test per
 * row. The rows cover rounding to nearest with halves away from zero, all signs, a zero divisor
 * and results at the edge of the 32-bit range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "platform/draw/MulDiv.h"

namespace {

struct CMulDivCase {
    // An `expected` of -1 has two readings: the failure value, as in 5 x 3 / 0, or an ordinary
    // quotient, as in -1 x 1 / 2, where -0.5 rounds away from zero.
    std::int32_t number, numerator, denominator, expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `CMulDivCase`.
void PrintTo(const CMulDivCase& c, std::ostream* out) {
    *out << c.number << " x " << c.numerator << " / " << c.denominator;
}

class MulDivTest : public testing::TestWithParam<CMulDivCase> {};

TEST_P(MulDivTest, RoundsToNearestWithHalvesAwayFromZero) {
    const CMulDivCase& c = GetParam();
    EXPECT_EQ(platform::mulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " x " << c.numerator << " / " << c.denominator;
}

// 0x40000000 x 6 / 3 is 2^31, one above INT_MAX, hence -1; its negative is exactly INT_MIN and
// fits.
INSTANTIATE_TEST_SUITE_P(Cases, MulDivTest,
                         testing::Values(
                             // Point sizes at 96 pixels per inch, as the layout asks for them.
                             CMulDivCase{9, 96, 72, 12}, CMulDivCase{12, 96, 72, 16},
                             CMulDivCase{38, 96, 72, 51}, CMulDivCase{10, 120, 72, 17},
                             // Rounding of thirds and halves, every sign combination.
                             CMulDivCase{4, 1, 3, 1}, CMulDivCase{5, 1, 3, 2}, CMulDivCase{-5, 1, 3, -2},
                             CMulDivCase{5, 1, -3, -2}, CMulDivCase{1, 1, 2, 1}, CMulDivCase{3, 1, 2, 2},
                             CMulDivCase{-1, 1, 2, -1}, CMulDivCase{1, -1, 2, -1}, CMulDivCase{1, 1, -2, -1},
                             CMulDivCase{-1, -1, 2, 1}, CMulDivCase{-1, 1, -2, 1}, CMulDivCase{-3, 1, 2, -2},
                             CMulDivCase{0, 5, 7, 0},
                             // A zero divisor fails.
                             CMulDivCase{5, 3, 0, -1}, CMulDivCase{0, 0, 0, -1}, CMulDivCase{-7, 2, 0, -1},
                             // The product may exceed 32 bits; the result may not.
                             CMulDivCase{INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                             CMulDivCase{INT_MIN, INT_MIN, INT_MIN, INT_MIN},
                             CMulDivCase{0x40000000, 6, 3, -1}, CMulDivCase{-0x40000000, 6, 3, INT_MIN},
                             CMulDivCase{INT_MAX, 2, 1, -1}, CMulDivCase{INT_MIN, -1, 1, -1},
                             CMulDivCase{INT_MIN, 1, -1, -1}, CMulDivCase{INT_MIN, 1, 1, INT_MIN}));

} // namespace
