#pragma once

#include <array>
#include <cstdint>

// A piece as stored: a rows x cols matrix, row by row; a value above 0 marks an occupied cell.
struct CPieceShape {
    std::int32_t rows;
    std::int32_t cols;
    const std::int32_t* cells;
};

inline constexpr std::int32_t PieceCount = 7;
inline constexpr std::int32_t RotationCount = 4;

// The seven pieces, indexed 0..6 (O, Z, S, L, J, T, I); piece i has colour i + 1.
extern const std::array<CPieceShape, PieceCount> pieceTable;

// Position of a cell inside a piece's box, relative to the box's top-left corner.
struct CBoxOffset {
    std::int32_t row;
    std::int32_t col;
};

// Where stored cell (i, j) lies inside the box in a rotation state: 1 is a quarter turn clockwise,
// 2 a half turn, 3 a quarter turn counter-clockwise. The state is taken modulo 4.
CBoxOffset rotatedCell(const CPieceShape& shape, std::int32_t rotation, std::int32_t i, std::int32_t j);

// Height of the box in a rotation state: rows in states 0 and 2, cols in states 1 and 3.
std::int32_t rotatedHeight(const CPieceShape& shape, std::int32_t rotation);
