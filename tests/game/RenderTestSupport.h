#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/draw/Colour.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/Surface.h"
#include "platform/text/Font.h"
#include "platform/text/LogFont.h"

// Helpers of the rendering tests: a surface with a context on it, pixel comparisons and the
// head-up font.
namespace render_test {

using platform::ColourRef;
using platform::rgb;

// What no rule ever paints: shows which pixels a drawing left alone.
inline constexpr ColourRef Untouched = rgb(1, 2, 3);

struct CCanvas {
    CCanvas(int width, int height) : surface(width, height) {
        surface.fill(Untouched);
        dc.selectSurface(&surface);
    }
    ColourRef at(int x, int y) const { return surface.pixel(x, y); }

    platform::CSurface surface;
    platform::CDrawContext dc;
};

inline std::string describe(ColourRef colour) {
    return "RGB(" + std::to_string(platform::redOf(colour)) + ", " +
           std::to_string(platform::greenOf(colour)) + ", " + std::to_string(platform::blueOf(colour)) + ")";
}

// Every pixel of two surfaces of one size, reporting the first difference.
inline ::testing::AssertionResult samePixels(const platform::CSurface& actual,
                                             const platform::CSurface& expected) {
    if (actual.width() != expected.width() || actual.height() != expected.height()) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    int differing = 0;
    std::string first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y) && differing++ == 0) {
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                        describe(actual.pixel(x, y)) + ", expected " + describe(expected.pixel(x, y));
            }
        }
    }
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << differing << " pixels differ; first " << first;
}

// The head-up font's record at a character height (negative: em pixels).
inline platform::LogFont hudFontRecord(std::int32_t height) {
    platform::LogFont record;
    record.height = height;
    record.weight = platform::FontWeightNormal;
    record.charSet = 1;
    record.faceName = "Times New Roman";
    return record;
}

inline std::unique_ptr<platform::CFont> hudFont(std::int32_t height) {
    auto font = platform::CFont::create(hudFontRecord(height));
    EXPECT_NE(font, nullptr) << "no serif font installed";
    return font;
}

} // namespace render_test
