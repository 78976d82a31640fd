#include "platform/draw/Surface.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Hot loops are built for the wider vector stores too where the processor has them; picking the
// clone at load time needs the ELF loader's indirect functions.
#if defined(__ELF__)
#define VK_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VK_VECTOR_CLONES
#endif

namespace platform {

namespace {

constexpr unsigned FullCoverage = 255;

// One 8-bit channel of a blend, rounded to nearest; exact at coverage 0 and 255. The sum is at
// most 255 x 256, where (sum + 1 + sum / 256) / 256 equals sum / 255: shifts in place of the
// division let a row of blends go out as vector operations.
constexpr Pixel blendChannel(Pixel source, Pixel target, unsigned coverage) {
    const Pixel sum = source * coverage + target * (FullCoverage - coverage) + FullCoverage / 2;
    return (sum + 1 + (sum >> 8)) >> 8;
}

// A pixel with no coverage is kept as it is, whatever its unused top byte holds.
inline Pixel blendPixel(Pixel source, Pixel target, unsigned coverage) {
    constexpr Pixel ChannelMask = 0xFF;
    const Pixel red = blendChannel((source >> 16) & ChannelMask, (target >> 16) & ChannelMask, coverage);
    const Pixel green = blendChannel((source >> 8) & ChannelMask, (target >> 8) & ChannelMask, coverage);
    const Pixel blue = blendChannel(source & ChannelMask, target & ChannelMask, coverage);
    return coverage == 0 ? target : (red << 16) | (green << 8) | blue;
}

// Rows of a mask, count coverage values each, blended into the rows of pixels from target on;
// no branch per pixel, so that each row goes out as vector operations.
VK_VECTOR_CLONES void blendRows(Pixel* target, std::ptrdiff_t stride, const std::uint8_t* coverage,
                                std::ptrdiff_t maskWidth, std::size_t rows, std::size_t count, Pixel source) {
    for (std::size_t row = 0; row < rows; ++row, target += stride, coverage += maskWidth) {
        for (std::size_t i = 0; i < count; ++i) {
            target[i] = blendPixel(source, target[i], coverage[i]);
        }
    }
}

// Four and eight pixels, each stored as one unaligned write: the eight go out as one 32-byte
// store where the processor has one, as two 16-byte stores elsewhere.
using PixelQuad = Pixel __attribute__((vector_size(4 * sizeof(Pixel))));
using PixelOctet = Pixel __attribute__((vector_size(8 * sizeof(Pixel))));

// Stores count copies of value from row on. The game's spans are short (a cell's width), so the
// cost is in the loop's setup and tail rather than in the stores: spans of eight or more go out
// as eight-pixel stores, the last one ending at the span's end and overlapping the one before
// it, which leaves no tail loop; spans of four to seven as two overlapping four-pixel stores.
inline void fillSpan(Pixel* row, std::size_t count, Pixel value) {
    if (count >= 8) {
        const PixelOctet octet = {value, value, value, value, value, value, value, value};
        Pixel* const last = row + count - 8;
        for (; row < last; row += 8) {
            std::memcpy(row, &octet, sizeof octet);
        }
        std::memcpy(last, &octet, sizeof octet);
        return;
    }
    if (count >= 4) {
        const PixelQuad quad = {value, value, value, value};
        std::memcpy(row, &quad, sizeof quad);
        std::memcpy(row + count - 4, &quad, sizeof quad);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        row[i] = value;
    }
}

constexpr std::uintptr_t CacheLine = 64;
// How far ahead of the stores the rows are asked for, in bytes of span.
constexpr std::size_t PrefetchAhead = 1024;
// Buffers up to this size stay in a core's second-level cache on common processors (1 to 2 MiB)
// from one frame to the next; asking for their lines ahead only costs time.
constexpr std::size_t PrefetchFromBytes = std::size_t{2} << 20;

// Asks for the cache lines of a span before it is stored. A rectangle's rows lie a buffer row
// apart, each only a few lines long, which the processor's own prefetcher does not follow: on a
// buffer larger than its caches every row would otherwise wait for its lines in turn.
inline void prefetchSpan(const Pixel* row, std::size_t count) {
    const auto end = reinterpret_cast<std::uintptr_t>(row + count);
    for (auto line = reinterpret_cast<std::uintptr_t>(row) & ~(CacheLine - 1); line < end;
         line += CacheLine) {
        __builtin_prefetch(reinterpret_cast<const void*>(line), 1);
    }
}

// A rectangle clipped to the buffer, as its rows are stored: rows rows of span pixels from
// first on, stride pixels apart. Edge rows and columns take the edge colour, the rest inside.
struct CRectRows {
    Pixel* first;
    std::ptrdiff_t stride;
    std::size_t rows;
    std::size_t span;
    Pixel edge;
    Pixel inside;
    bool topEdge;    // the first row is the rectangle's top row
    bool bottomEdge; // the last row is the rectangle's bottom row
    bool leftEdge;   // the first column is the rectangle's left column
    bool rightEdge;  // the last column is the rectangle's right column
};

// Stores the rows top to bottom, each left to right; with Prefetch, asks for each row's lines
// a few rows ahead of its stores.
template <bool Prefetch> inline void storeRows(const CRectRows& rect) {
    // Everything in locals: the stores through row could otherwise alias rect and reload it.
    const std::ptrdiff_t stride = rect.stride;
    const std::size_t rows = rect.rows;
    const std::size_t span = rect.span;
    const Pixel edge = rect.edge;
    const Pixel inside = rect.inside;
    const bool leftEdge = rect.leftEdge;
    const bool rightEdge = rect.rightEdge;
    Pixel* row = rect.first;
    std::size_t ahead = 0;
    if constexpr (Prefetch) {
        const std::size_t spanBytes = span * sizeof(Pixel);
        ahead = std::min(rows, (PrefetchAhead + spanBytes - 1) / spanBytes);
        for (std::size_t i = 0; i < ahead; ++i) {
            prefetchSpan(row + static_cast<std::ptrdiff_t>(i) * stride, span);
        }
    }
    // The inside of a middle row; a one-pixel-wide rectangle has none.
    const std::size_t innerOffset = leftEdge ? 1 : 0;
    const std::size_t sides = innerOffset + (rightEdge ? 1 : 0);
    const std::size_t innerSpan = span > sides ? span - sides : 0;
    const std::size_t middle0 = rect.topEdge ? 1 : 0;
    const std::size_t middle1 = rect.bottomEdge ? rows - 1 : rows;
    for (std::size_t i = 0; i < rows; ++i, row += stride) {
        if constexpr (Prefetch) {
            if (i + ahead < rows) {
                prefetchSpan(row + static_cast<std::ptrdiff_t>(ahead) * stride, span);
            }
        }
        if (i < middle0 || i >= middle1) {
            fillSpan(row, span, edge);
            continue;
        }
        if (leftEdge) {
            row[0] = edge;
        }
        fillSpan(row + innerOffset, innerSpan, inside);
        if (rightEdge) {
            row[span - 1] = edge;
        }
    }
}

// The rectangle's rows, without and with asking for their lines ahead; each built for the wider
// stores as well where the processor has them.
VK_VECTOR_CLONES void storeRect(const CRectRows& rect) {
    storeRows<false>(rect);
}

VK_VECTOR_CLONES void storeRectAhead(const CRectRows& rect) {
    storeRows<true>(rect);
}

// Rows are asked for ahead only on a buffer too large to stay in the cache from one frame to the
// next; on a smaller one that costs time and gains nothing.
void storeClippedRect(const CRectRows& rect, std::size_t bufferPixels) {
    if (bufferPixels * sizeof(Pixel) > PrefetchFromBytes) {
        storeRectAhead(rect);
    } else {
        storeRect(rect);
    }
}

} // namespace

CSurface::CSurface(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    surfaceWidth = width;
    surfaceHeight = height;
    buffer.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Pixel{0});
}

ColourRef CSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surfaceWidth || y >= surfaceHeight) {
        return InvalidColour;
    }
    return colourOf(buffer[static_cast<std::size_t>(y) * surfaceWidth + x]);
}

void CSurface::fill(ColourRef colour) {
    std::fill(buffer.begin(), buffer.end(), pixelOf(colour));
}

void CSurface::setPixel(long long x, long long y, Pixel value) {
    if (x < 0 || y < 0 || x >= surfaceWidth || y >= surfaceHeight) {
        return;
    }
    buffer[static_cast<std::size_t>(y) * surfaceWidth + x] = value;
}

void CSurface::fillRect(long long left, long long top, long long right, long long bottom, Pixel value) {
    const long long x0 = std::max(left, 0LL);
    const long long y0 = std::max(top, 0LL);
    const long long x1 = std::min(right, static_cast<long long>(surfaceWidth));
    const long long y1 = std::min(bottom, static_cast<long long>(surfaceHeight));
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const std::ptrdiff_t stride = surfaceWidth;
    const auto span = static_cast<std::size_t>(x1 - x0);
    Pixel* row = buffer.data() + y0 * stride + x0;
    // Columns (the bevel's and outline's vertical edges) are most of the calls: store one
    // pixel per row without the span loop's setup.
    if (span == 1) {
        for (Pixel* const end = buffer.data() + y1 * stride + x0; row != end; row += stride) {
            *row = value;
        }
        return;
    }
    storeClippedRect(CRectRows{row, stride, static_cast<std::size_t>(y1 - y0), span, value, value, false,
                               false, false, false},
                     buffer.size());
}

void CSurface::frameRect(long long left, long long top, long long right, long long bottom, Pixel edge,
                         Pixel inside) {
    const long long width = surfaceWidth;
    const long long height = surfaceHeight;
    const long long x0 = std::max(left, 0LL);
    const long long y0 = std::max(top, 0LL);
    const long long x1 = std::min(right, width);
    const long long y1 = std::min(bottom, height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    // Clipping leaves each edge on the buffer or takes it away whole: the clipped rows and
    // columns are the rectangle's own edges exactly when they were not clipped.
    const std::ptrdiff_t stride = surfaceWidth;
    storeClippedRect(CRectRows{buffer.data() + y0 * stride + x0, stride, static_cast<std::size_t>(y1 - y0),
                               static_cast<std::size_t>(x1 - x0), edge, inside, top == y0, bottom == y1,
                               left == x0, right == x1},
                     buffer.size());
}

void CSurface::blendMask(long long x, long long y, const std::uint8_t* mask, int maskWidth, int maskRows,
                         ColourRef colour) {
    const long long x0 = std::max(x, 0LL);
    const long long y0 = std::max(y, 0LL);
    const long long x1 = std::min(x + maskWidth, static_cast<long long>(surfaceWidth));
    const long long y1 = std::min(y + maskRows, static_cast<long long>(surfaceHeight));
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    blendRows(buffer.data() + y0 * surfaceWidth + x0, surfaceWidth, mask + (y0 - y) * maskWidth + (x0 - x),
              maskWidth, static_cast<std::size_t>(y1 - y0), static_cast<std::size_t>(x1 - x0),
              pixelOf(colour));
}

bool clipCopy(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height,
              std::int32_t& sourceX, std::int32_t& sourceY, const CSurface& source, std::int32_t targetWidth,
              std::int32_t targetHeight) {
    // A place before the origin of either side cuts both sides by as much.
    const auto cutLeading = [](std::int32_t& place, std::int32_t& other, std::int32_t& extent) {
        if (place < 0) {
            other -= place;
            extent += place;
            place = 0;
        }
    };
    cutLeading(sourceX, x, width);
    cutLeading(sourceY, y, height);
    cutLeading(x, sourceX, width);
    cutLeading(y, sourceY, height);
    width = std::min({width, source.width() - sourceX, targetWidth - x});
    height = std::min({height, source.height() - sourceY, targetHeight - y});
    return width > 0 && height > 0;
}

} // namespace platform
