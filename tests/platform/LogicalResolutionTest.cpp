/*
 * Checks the two steps that lead to the vertical logical resolution: findXftDpi reads a number
 * from X resource text, and logicalPixelsPerInchY turns an optional number into whole pixels per
 * inch, with 96 when it is absent or unusable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/text/LogicalResolution.h"

namespace {

using platform::findXftDpi;
using platform::logicalPixelsPerInchY;

TEST(LogicalResolutionTest, IsNinetySixUnlessTheDesktopSetsAUsableResolution) {
    EXPECT_EQ(logicalPixelsPerInchY(std::nullopt), 96);
    EXPECT_EQ(logicalPixelsPerInchY(120.0), 120);
    EXPECT_EQ(logicalPixelsPerInchY(144.4), 144);
    // Rounds to the nearest whole number, with this half going up.
    EXPECT_EQ(logicalPixelsPerInchY(96.5), 97);
    EXPECT_EQ(logicalPixelsPerInchY(0.0), 96);
    EXPECT_EQ(logicalPixelsPerInchY(-120.0), 96);
    // Neither NaN nor 1e300 has an int value, so they must be caught before the conversion.
    EXPECT_EQ(logicalPixelsPerInchY(std::nan("")), 96);
    EXPECT_EQ(logicalPixelsPerInchY(1e300), 96);
}

TEST(LogicalResolutionXftDpiTest, FindsTheEntryAmongOtherResources) {
    EXPECT_EQ(findXftDpi("Xft.dpi:\t120\n"), 120.0);
    EXPECT_EQ(findXftDpi("Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"), 192.0);
    EXPECT_EQ(findXftDpi("Xft.dpi : 144.5"), 144.5);
    EXPECT_EQ(findXftDpi("Xft.dpi:\t108\r\n*background:\t#000000\r\n"), 108.0);
}

TEST(LogicalResolutionXftDpiTest, TheLastEntryWins) {
    EXPECT_EQ(findXftDpi("Xft.dpi:\t96\nXft.dpi:\t120\n"), 120.0);
    // An unusable last entry still overrides the good one before it: the answer is nothing, not
    // 96.
    EXPECT_EQ(findXftDpi("Xft.dpi:\t96\nXft.dpi:\tlarge\n"), std::nullopt);
}

TEST(LogicalResolutionXftDpiTest, GivesNothingWithoutAUsableEntry) {
    EXPECT_EQ(findXftDpi(""), std::nullopt);
    EXPECT_EQ(findXftDpi("Xft.antialias:\t1\n"), std::nullopt);
    EXPECT_EQ(findXftDpi("Xft.dpix:\t120\n"), std::nullopt);
    // The whole resource name has to match, not just its ending.
    EXPECT_EQ(findXftDpi("Emacs.Xft.dpi:\t120\n"), std::nullopt);
    EXPECT_EQ(findXftDpi("Xft.dpi:\n"), std::nullopt);
    EXPECT_EQ(findXftDpi("Xft.dpi:\t0\n"), std::nullopt);
    EXPECT_EQ(findXftDpi("Xft.dpi:\t120dpi\n"), std::nullopt);
    EXPECT_EQ(findXftDpi("Xft.dpi\t120\n"), std::nullopt);
}

} // namespace
