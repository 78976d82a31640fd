#include "engine/PieceTable.h"

namespace {

// The empty rows of the 3 x 3 and 3 x 4 matrices are data: they fix where the piece sits in its
// box in every rotation state.
// clang-format off
constexpr std::int32_t CellsO[] = {
    1, 1,
    1, 1,
};
constexpr std::int32_t CellsZ[] = {
    1, 1, 0,
    0, 1, 1,
};
constexpr std::int32_t CellsS[] = {
    0, 1, 1,
    1, 1, 0,
};
constexpr std::int32_t CellsL[] = {
    0, 0, 1,
    1, 1, 1,
    0, 0, 0,
};
constexpr std::int32_t CellsJ[] = {
    1, 0, 0,
    1, 1, 1,
    0, 0, 0,
};
constexpr std::int32_t CellsT[] = {
    0, 1, 0,
    1, 1, 1,
    0, 0, 0,
};
constexpr std::int32_t CellsI[] = {
    0, 0, 0, 0,
    1, 1, 1, 1,
    0, 0, 0, 0,
};
// clang-format on

} // namespace

const std::array<CPieceShape, PieceCount> pieceTable = {{
    {2, 2, CellsO},
    {2, 3, CellsZ},
    {2, 3, CellsS},
    {3, 3, CellsL},
    {3, 3, CellsJ},
    {3, 3, CellsT},
    {3, 4, CellsI},
}};

CBoxOffset rotatedCell(const CPieceShape& shape, std::int32_t rotation, std::int32_t i, std::int32_t j) {
    switch (rotation & 3) {
    case 0:
        return {i, j};
    case 1:
        return {j, shape.rows - 1 - i};
    case 2:
        return {shape.rows - 1 - i, shape.cols - 1 - j};
    default:
        return {shape.cols - 1 - j, i};
    }
}

std::int32_t rotatedHeight(const CPieceShape& shape, std::int32_t rotation) {
    return (rotation & 1) == 0 ? shape.rows : shape.cols;
}
