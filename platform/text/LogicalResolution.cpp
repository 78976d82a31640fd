/*
 * Finds the font resolution in resource text and rounds it to whole pixels per inch; an empty
 * result of findXftDpi can go straight to logicalPixelsPerInchY, which then gives the default.
 */
#include "platform/text/LogicalResolution.h"

#include <charconv>
#include <cmath>

namespace platform {

namespace {

constexpr std::string_view XftDpiName = "Xft.dpi";
// Beyond this a resolution is a typing error, not a screen.
constexpr double LargestUsableDpi = 10000.0;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // '\r' goes too, so that lines ending in "\r\n" parse.
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::optional<double> positiveNumber(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the text: "96dpi" stops at 'd' and is refused. The negated test also
    // refuses NaN.
    if (error != std::errc{} || end != text.data() + text.size() || !(value > 0.0)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

int logicalPixelsPerInchY(std::optional<double> desktopFontDpi) {
    // 0.5 is the least that rounds to 1 rather than 0; NaN fails the negated test.
    if (!desktopFontDpi || !(*desktopFontDpi >= 0.5) || *desktopFontDpi > LargestUsableDpi) {
        return DefaultLogicalPixelsPerInch;
    }
    return static_cast<int>(std::lround(*desktopFontDpi));
}

std::optional<double> findXftDpi(std::string_view resourceDatabase) {
    std::optional<double> found;
    while (!resourceDatabase.empty()) {
        const auto lineEnd = resourceDatabase.find('\n');
        const auto line = resourceDatabase.substr(0, lineEnd);
        // npos + 1 would wrap to 0, and a last line without a newline would repeat for ever.
        resourceDatabase.remove_prefix(lineEnd == std::string_view::npos ? resourceDatabase.size()
                                                                         : lineEnd + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != XftDpiName) {
            continue;
        }
        // A later unusable entry clears an earlier good one: 120, then "x", gives nothing.
        found = positiveNumber(trimmed(line.substr(colon + 1)));
    }
    return found;
}

} // namespace platform
