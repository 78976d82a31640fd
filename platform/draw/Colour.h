#pragma once

#include <cstdint>

namespace platform {

// A colour as the drawing calls take it: red + 256 x green + 65536 x blue, the top byte zero.
using ColourRef = std::uint32_t;

// The value a pixel query gives for a point outside the surface.
inline constexpr ColourRef InvalidColour = 0xFFFFFFFFu;

constexpr ColourRef rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return ColourRef{red} | (ColourRef{green} << 8) | (ColourRef{blue} << 16);
}

constexpr std::uint8_t redOf(ColourRef colour) {
    return static_cast<std::uint8_t>(colour);
}
constexpr std::uint8_t greenOf(ColourRef colour) {
    return static_cast<std::uint8_t>(colour >> 8);
}
constexpr std::uint8_t blueOf(ColourRef colour) {
    return static_cast<std::uint8_t>(colour >> 16);
}

} // namespace platform
