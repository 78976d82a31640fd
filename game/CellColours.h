#pragma once

#include <array>
#include <cstdint>

#include "engine/Cell.h"
#include "platform/draw/Colour.h"

// The colours of the well: the base colour of each colour index, the scaling that derives fill,
// outline and bevel colours from it, and the choice of a cell's look from its colour, kind and the
// display settings.

// Base colours of indices 1 to 8 (pieces 0 to 6, then the game-over grey). Entry 0 is not a
// colour: an empty cell has its own fixed outline and fill.
extern const std::array<platform::ColourRef, 9> colourTable;

inline constexpr platform::ColourRef EmptyOutline = platform::rgb(48, 48, 48);
inline constexpr platform::ColourRef EmptyFill = platform::rgb(32, 32, 32);

// The integer part of v x f. The product is formed in double precision: in single precision
// some products round up to the next integer (240 x 0.7 would give 168, not 167).
std::int32_t scale(std::int32_t v, float f);

// Each component scaled by f.
platform::ColourRef scaleColour(platform::ColourRef colour, float f);

// Bevel edges from a fill colour: light is each component x 1.2, at most 255; dark x 0.8.
platform::ColourRef bevelLight(platform::ColourRef fill);
platform::ColourRef bevelDark(platform::ColourRef fill);

// How one cell is painted.
struct CCellLook {
    platform::ColourRef outline;
    platform::ColourRef fill;
    bool bevelled;
    friend bool operator==(const CCellLook&, const CCellLook&) = default;
};

// The look of a cell of colour index colour (0 to 8) and kind. shadowMode: 0 shadows in their own
// colour, 1 grey, 2 hidden; cellStyle: 0 flat, 1 bevelled except shadows, any other value all
// bevelled; greying: the well is being greyed, which dims every cell that is not yet grey. An
// index beyond the table is painted as an empty cell.
CCellLook cellLook(std::uint32_t colour, CellKind kind, std::int32_t shadowMode, std::int32_t cellStyle,
                   bool greying);
