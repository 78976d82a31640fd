#include "platform/Surface.h"

#include <algorithm>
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
        std::fill_n(row, span, value);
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
