#pragma once

#include <cstdint>

// One grid cell is a 32-bit word: a colour index in the low four bits plus flag bits.
// Colour 0 is empty, 1 to 7 are piece index + 1, 8 is the grey of the game-over animation.
inline constexpr std::uint32_t CellColourMask = 15;
inline constexpr std::uint32_t CellSolid = 16;  // wall, floor or locked piece; only these block
inline constexpr std::uint32_t CellShadow = 32; // drop shadow of the falling piece

inline constexpr std::uint32_t CellGreyColour = 8;

// Drawing category reported with each visible cell.
enum class CellKind : std::int32_t {
    Plain = 0,  // empty, or a cell of the falling piece
    Solid = 1,  // has CellSolid
    Shadow = 2, // has CellShadow and not CellSolid
};
