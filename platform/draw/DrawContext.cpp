/*
 * Turns drawing calls into clipped writes on the selected surface, using the pen, brush, font and
 * colours in force at the time of the call. The select and set methods exchange one piece of that
 * state and hand back what it held. Lines run from a current point that moveTo and lineTo share.
 * Coordinates far outside the surface are allowed, because the surface clips and sums that could
 * pass the int range are made in 64 bits.
 */
#include "platform/draw/DrawContext.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

constexpr ColourRef Black = rgb(0, 0, 0);
constexpr ColourRef White = rgb(255, 255, 255);
// Static storage keeps these two valid after a context is gone, so a caller may still hold the
// pointer that selectPen or selectBrush returned.
constexpr CPen DefaultPen{Black};
constexpr CBrush DefaultBrush{White};

// Refusing null before the exchange keeps pen and brush non-null from construction on, which is
// why rectangle and lineTo dereference them unchecked.
template <typename Object> const Object* replace(const Object*& current, const Object* next) {
    if (!next) {
        return nullptr;
    }
    return std::exchange(current, next);
}

} // namespace

CDrawContext::CDrawContext()
    : pen(&DefaultPen), brush(&DefaultBrush), textColour(Black), backgroundColour(White) {}

CSurface* CDrawContext::selectSurface(CSurface* surface) {
    return std::exchange(target, surface);
}

const CPen* CDrawContext::selectPen(const CPen* next) {
    return replace(pen, next);
}

const CBrush* CDrawContext::selectBrush(const CBrush* next) {
    return replace(brush, next);
}

const CFont* CDrawContext::selectFont(const CFont* next) {
    return replace(font, next);
}

ColourRef CDrawContext::setTextColour(ColourRef colour) {
    return std::exchange(textColour, colour);
}

ColourRef CDrawContext::setBackgroundColour(ColourRef colour) {
    return std::exchange(backgroundColour, colour);
}

BackgroundMode CDrawContext::setBackgroundMode(BackgroundMode mode) {
    return std::exchange(backgroundMode, mode);
}

void CDrawContext::rectangle(int left, int top, int right, int bottom) {
    // The edges swap as half-open bounds: left 5 and right 2 cover columns 2 to 4, as 2 and 5 do.
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    if (!target || left == right || top == bottom) {
        return;
    }

    // Outline and inside do not overlap, so one pass row by row covers what the four edges and
    // the inside would, with each row stored once.
    target->frameRect(left, top, right, bottom, pixelOf(pen->colour()), pixelOf(brush->colour()));
}

void CDrawContext::moveTo(int x, int y) {
    currentX = x;
    currentY = y;
}

void CDrawContext::lineTo(int x, int y) {
    // The current point moves before the target check, so a chain of lines keeps its place even
    // while no surface is selected.
    const long long x0 = std::exchange(currentX, x);
    const long long y0 = std::exchange(currentY, y);
    if (!target) {
        return;
    }
    const Pixel colour = pixelOf(pen->colour());

    // Straight lines are spans: fill them at once. Going left or up, the span starts one past
    // the end point and ends at the start point.
    if (y0 == y) {
        // From 5 to 2 this fills columns 3 to 5, from 2 to 5 columns 2 to 4; equal points give an
        // empty span.
        const long long first = x < x0 ? x + 1LL : x0;
        const long long last = x < x0 ? x0 : x - 1LL;
        target->fillRect(first, y0, last + 1, y0 + 1, colour);
        return;
    }
    if (x0 == x) {
        const long long first = y < y0 ? y + 1LL : y0;
        const long long last = y < y0 ? y0 : y - 1LL;
        target->fillRect(x0, first, x0 + 1, last + 1, colour);
        return;
    }
    // A line wholly beyond one side is dropped here, since the loop below steps through
    // off-surface pixels too.
    if (std::max<long long>(x0, x) < 0 || std::max<long long>(y0, y) < 0 ||
        std::min<long long>(x0, x) >= target->width() || std::min<long long>(y0, y) >= target->height()) {
        return;
    }

    // Bresenham along the major axis, one pixel per step, the end point excluded.
    const long long dx = std::llabs(x - x0);
    const long long dy = std::llabs(y - y0);
    const bool xMajor = dx >= dy;
    const long long major = xMajor ? dx : dy;
    const long long minor = xMajor ? dy : dx;
    long long px = x0;
    long long py = y0;
    // These references let one loop serve both steep and shallow lines.
    long long& along = xMajor ? px : py;
    long long& across = xMajor ? py : px;
    const long long alongStep = (xMajor ? x > x0 : y > y0) ? 1 : -1;
    const long long acrossStep = (xMajor ? y > y0 : x > x0) ? 1 : -1;
    // From (0, 0) to (5, 2) the error starts at -1 and the pixels are (0, 0), (1, 0), (2, 1), (3,
    // 1), (4, 2).
    long long error = 2 * minor - major;
    for (long long step = 0; step < major; ++step) {
        target->setPixel(px, py, colour);
        if (error > 0) {
            across += acrossStep;
            error -= 2 * major;
        }
        error += 2 * minor;
        along += alongStep;
    }
}

void CDrawContext::textOut(int x, int y, std::string_view text) {
    if (!target || !font || text.empty()) {
        return;
    }
    // The box must be filled before the glyphs, which blend with the pixels already there.
    if (backgroundMode == BackgroundMode::Opaque) {
        const TextExtent box = font->extent(text);
        target->fillRect(x, y, static_cast<long long>(x) + box.cx, static_cast<long long>(y) + box.cy,
                         pixelOf(backgroundColour));
    }
    const long long baseline = static_cast<long long>(y) + font->metrics().ascent;
    long long penX = x;
    for (const char character : text) {
        // Where char is signed, bytes from 128 up would otherwise become negative codes.
        const CGlyph& glyph = font->glyph(static_cast<unsigned char>(character));
        if (!glyph.coverage.empty()) {
            target->blendMask(penX + glyph.left, baseline - glyph.top, glyph.coverage.data(), glyph.width,
                              glyph.rows, textColour);
        }
        penX += glyph.advance;
    }
}

TextExtent CDrawContext::textExtent(std::string_view text) const {
    return font ? font->extent(text) : TextExtent{};
}

TextMetrics CDrawContext::textMetrics() const {
    return font ? font->metrics() : TextMetrics{};
}

} // namespace platform
