#pragma once

#include <cstdint>

#include "game/CellColours.h"
#include "platform/draw/DrawContext.h"

// Painting one well cell with the context's primitives. Each call makes its own pens and brush,
// selects them, and puts the previous pen and brush back when it is done; the pens and brushes
// are small values on the stack, so a cell costs no allocation.

// Width of the bevel of a cw x ch cell: (cw + ch) / 20, so 2 for 25 x 25 cells.
constexpr std::int32_t bevelWidth(std::int32_t cw, std::int32_t ch) {
    return (cw + ch) / 20;
}

// A one-pixel outline around the fill.
void paintFlatCell(platform::CDrawContext& dc, std::int32_t x, std::int32_t y, std::int32_t cw,
                   std::int32_t ch, platform::ColourRef outline, platform::ColourRef fill);

// A block of the fill colour framed by bevel rings: each ring lights the left and top edges and
// darkens the right and bottom ones. With a bevel width of 0 the cell is one block of fill.
void paintBevelledCell(platform::CDrawContext& dc, std::int32_t x, std::int32_t y, std::int32_t cw,
                       std::int32_t ch, platform::ColourRef fill);

// The part of a clientWidth x clientHeight client beyond a well of wellWidth x wellHeight at its
// top left corner, in the empty cell's fill colour.
void paintBeyondWell(platform::CDrawContext& dc, std::int32_t wellWidth, std::int32_t wellHeight,
                     std::int32_t clientWidth, std::int32_t clientHeight);

// The cell at (x, y) as its look says.
void paintCell(platform::CDrawContext& dc, std::int32_t x, std::int32_t y, std::int32_t cw, std::int32_t ch,
               const CCellLook& look);
