#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/draw/Colour.h"

namespace platform {

// A pixel as the surface stores it: 32 bits, 0x00RRGGBB in the machine's byte order (the
// layout window systems call XRGB8888).
using Pixel = std::uint32_t;

constexpr Pixel pixelOf(ColourRef colour) {
    return (Pixel{redOf(colour)} << 16) | (Pixel{greenOf(colour)} << 8) | Pixel{blueOf(colour)};
}

constexpr ColourRef colourOf(Pixel pixel) {
    return rgb(static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
               static_cast<std::uint8_t>(pixel));
}

// A 32-bit pixel buffer, rows top to bottom without padding. The back buffer is one of these;
// the window system copies it to the screen.
//
// Every operation clips to the buffer: coordinates may be negative or far outside, and spans
// are half-open (left <= x < right, top <= y < bottom).
class CSurface {
public:
    CSurface() = default;
    // A buffer of that size, all black; a size of 0 or less in either direction makes an empty
    // buffer on which every operation does nothing.
    CSurface(int width, int height);

    int width() const { return surfaceWidth; }
    int height() const { return surfaceHeight; }
    // Pixels per row; rows are contiguous.
    int stride() const { return surfaceWidth; }
    const Pixel* pixels() const { return buffer.data(); }
    Pixel* pixels() { return buffer.data(); }

    // The colour at (x, y), or InvalidColour outside the buffer.
    ColourRef pixel(int x, int y) const;

    void fill(ColourRef colour);
    void setPixel(long long x, long long y, Pixel value);
    void fillRect(long long left, long long top, long long right, long long bottom, Pixel value);
    // Covers left <= x < right, top <= y < bottom: rows top and bottom - 1 and columns left and
    // right - 1 in edge, the rest in inside. The same pixels as five fillRects, stored in one
    // pass from the top row down, each row left to right.
    void frameRect(long long left, long long top, long long right, long long bottom, Pixel edge,
                   Pixel inside);
    // Blends a coverage mask (0 keeps the pixel, 255 replaces it by the colour) with its top-left
    // corner at (x, y).
    void blendMask(long long x, long long y, const std::uint8_t* mask, int maskWidth, int maskRows,
                   ColourRef colour);

private:
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    std::vector<Pixel> buffer;
};

// Clips a copy of width x height pixels from (sourceX, sourceY) of a surface to (x, y) of a window,
// in place, to the source and to a target of the given size (no limit where the window system
// clips itself); source and target places move together, so each pixel keeps its place. False
// when nothing is left to copy.
bool clipCopy(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height,
              std::int32_t& sourceX, std::int32_t& sourceY, const CSurface& source,
              std::int32_t targetWidth = std::numeric_limits<std::int32_t>::max(),
              std::int32_t targetHeight = std::numeric_limits<std::int32_t>::max());

} // namespace platform
