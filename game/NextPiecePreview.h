#pragma once

#include <cstdint>

#include "engine/PieceTable.h"
#include "platform/draw/DrawContext.h"

// The miniature of the next piece inside the well's top-right cell (column 9, row 0).

inline constexpr std::int32_t NextModeColour = 0; // the piece's own colours
inline constexpr std::int32_t NextModeHidden = 2; // no preview; any other value draws it grey

// Where the preview goes for a cell size: squares of a fifth of a cell, the whole stored matrix
// (empty rows included) centred in the top-right cell.
struct CPreviewPlacement {
    std::int32_t x0;
    std::int32_t y0;
    std::int32_t squareWidth;
    std::int32_t squareHeight;
    friend bool operator==(const CPreviewPlacement&, const CPreviewPlacement&) = default;
};

CPreviewPlacement previewPlacement(const CPieceShape& shape, std::int32_t cellWidth, std::int32_t cellHeight);

// One outlined square per occupied cell of the stored orientation; colour is piece index + 1.
// Nothing is drawn in NextModeHidden.
void paintNextPiece(platform::CDrawContext& dc, const CPieceShape& shape, std::int32_t colour,
                    std::int32_t nextMode, std::int32_t cellWidth, std::int32_t cellHeight);
