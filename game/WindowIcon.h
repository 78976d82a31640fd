#pragma once

#include <cstdint>

#include "platform/draw/Surface.h"

// The program's two icon pictures: a dark grey square with a thin mid-grey frame line, a pink
// T piece standing upright with its stem to the right at the top left, and a stair of four
// single cells (yellow, lavender, orange, green) running down to the bottom right.
//
// Icon pixels carry their opacity in the top byte (0xFF opaque, 0 transparent), as the
// ARGB8888 layout has it; a window system that reads the surface as XRGB ignores it.

inline constexpr std::uint16_t LargeIconResource = 102; // 32 x 32
inline constexpr std::uint16_t SmallIconResource = 108; // 14 x 14, with white among its colours

inline constexpr platform::Pixel IconOpaque = 0xFF000000u;
inline constexpr platform::Pixel IconTransparent = 0;

// The icon the window uses: the small one when the caption bar is at most 14 pixels higher than
// the frame is wide, else the large one.
std::uint16_t windowIconResource(std::int32_t captionHeight, std::int32_t frameWidth);

// The picture of resource 102 or 108; any other number gives an empty surface.
platform::CSurface makeIconImage(std::uint16_t resource);

// Makes both pictures known to the window system as the program's icon resources, so that the
// window class finds the one its settings name. False when the window system refuses one.
bool registerWindowIcons();
