#include "platform/Surface.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace platform {

namespace {

constexpr unsigned FullCoverage = 255;

// One 8-bit channel of a blend; exact at coverage 0 and 255.
constexpr Pixel blendChannel(Pixel source, Pixel target, unsigned coverage) {
    return (source * coverage + target * (FullCoverage - coverage) + FullCoverage / 2) / FullCoverage;
}

Pixel blendPixel(Pixel source, Pixel target, unsigned coverage) {
    constexpr Pixel channelMask = 0xFF;
    Pixel result = 0;
    for (int shift : {16, 8, 0}) {
        const Pixel channel =
            blendChannel((source >> shift) & channelMask, (target >> shift) & channelMask, coverage);
        result |= channel << shift;
    }
    return result;
}

// Four pixels, stored as one unaligned 16-byte write.
using PixelQuad = Pixel __attribute__((vector_size(4 * sizeof(Pixel))));

// Stores count copies of value from row on. The game's spans are short (a cell's width), so the
// cost is in the loop's setup and tail rather than in the stores: spans of four or more go out
// as four-pixel stores, the last one ending at the span's end and overlapping the one before
// it, which leaves no tail loop.
inline void fillSpan(Pixel* row, std::size_t count, Pixel value) {
    if (count < 4) {
        for (std::size_t i = 0; i < count; ++i)
            row[i] = value;
        return;
    }
    const PixelQuad quad = {value, value, value, value};
    Pixel* const last = row + count - 4;
    for (; row < last; row += 4)
        std::memcpy(row, &quad, sizeof quad);
    std::memcpy(last, &quad, sizeof quad);
}

} // namespace

CSurface::CSurface(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    surfaceWidth = width;
    surfaceHeight = height;
    buffer.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Pixel{0});
}

ColourRef CSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surfaceWidth || y >= surfaceHeight)
        return InvalidColour;
    return colourOf(buffer[static_cast<std::size_t>(y) * surfaceWidth + x]);
}

void CSurface::fill(ColourRef colour) {
    std::fill(buffer.begin(), buffer.end(), pixelOf(colour));
}

void CSurface::setPixel(long long x, long long y, Pixel value) {
    if (x < 0 || y < 0 || x >= surfaceWidth || y >= surfaceHeight)
        return;
    buffer[static_cast<std::size_t>(y) * surfaceWidth + x] = value;
}

void CSurface::fillRect(long long left, long long top, long long right, long long bottom, Pixel value) {
    const long long x0 = std::max(left, 0LL);
    const long long y0 = std::max(top, 0LL);
    const long long x1 = std::min(right, static_cast<long long>(surfaceWidth));
    const long long y1 = std::min(bottom, static_cast<long long>(surfaceHeight));
    if (x0 >= x1 || y0 >= y1)
        return;
    const auto span = static_cast<std::size_t>(x1 - x0);
    // A local stride: the stores below could otherwise alias the member and reload it.
    const std::ptrdiff_t stride = surfaceWidth;
    Pixel* row = buffer.data() + y0 * stride + x0;
    Pixel* const end = buffer.data() + y1 * stride + x0;
    // Columns (the bevel's and outline's vertical edges) are most of the calls: store one
    // pixel per row without the span loop's setup.
    if (span == 1) {
        for (; row != end; row += stride)
            *row = value;
        return;
    }
    for (; row != end; row += stride)
        fillSpan(row, span, value);
}

void CSurface::frameRect(long long left, long long top, long long right, long long bottom, Pixel edge,
                         Pixel inside) {
    const long long width = surfaceWidth;
    const long long x0 = std::max(left, 0LL);
    const long long y0 = std::max(top, 0LL);
    const long long x1 = std::min(right, width);
    const long long y1 = std::min(bottom, static_cast<long long>(surfaceHeight));
    if (x0 >= x1 || y0 >= y1)
        return;
    const auto span = static_cast<std::size_t>(x1 - x0);
    // The inside of a middle row, and whether its edge pixels are on the buffer.
    const long long inner0 = std::max(left + 1, 0LL);
    const long long inner1 = std::min(right - 1, width);
    const auto innerSpan = inner0 < inner1 ? static_cast<std::size_t>(inner1 - inner0) : std::size_t{0};
    const bool leftEdge = left >= 0 && left < width;
    const bool rightEdge = right - 1 >= 0 && right - 1 < width;
    const std::ptrdiff_t stride = surfaceWidth;
    Pixel* const base = buffer.data();
    // The top and bottom rows when they are on the buffer, the middle rows between them.
    const long long middle0 = std::max(top + 1, y0);
    const long long middle1 = std::min(bottom - 1, y1);
    if (top == y0)
        fillSpan(base + top * stride + x0, span, edge);
    for (long long y = middle0; y < middle1; ++y) {
        Pixel* const row = base + y * stride;
        if (leftEdge)
            row[left] = edge;
        fillSpan(row + inner0, innerSpan, inside);
        if (rightEdge)
            row[right - 1] = edge;
    }
    if (bottom - 1 >= y0 && bottom - 1 < y1 && bottom - 1 != top)
        fillSpan(base + (bottom - 1) * stride + x0, span, edge);
}

void CSurface::blendMask(long long x, long long y, const std::uint8_t* mask, int maskWidth, int maskRows,
                         ColourRef colour) {
    const long long x0 = std::max(x, 0LL);
    const long long y0 = std::max(y, 0LL);
    const long long x1 = std::min(x + maskWidth, static_cast<long long>(surfaceWidth));
    const long long y1 = std::min(y + maskRows, static_cast<long long>(surfaceHeight));
    const Pixel source = pixelOf(colour);
    for (long long row = y0; row < y1; ++row) {
        const std::uint8_t* coverage = mask + (row - y) * maskWidth + (x0 - x);
        Pixel* target = buffer.data() + row * surfaceWidth + x0;
        for (long long column = x0; column < x1; ++column, ++coverage, ++target) {
            if (*coverage == FullCoverage)
                *target = source;
            else if (*coverage != 0)
                *target = blendPixel(source, *target, *coverage);
        }
    }
}

} // namespace platform
