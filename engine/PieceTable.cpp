#include "engine/PieceTable.h"

namespace {

// The empty rows of the 3 x 3 and 3 x 4 matrices are data: they fix where the piece sits in its
// box in every rotation state.
// clang-format off
constexpr std::int32_t cellsO[] = {
    1, 1,
    1, 1,
};
constexpr std::int32_t cellsZ[] = {
    1, 1, 0,
    0, 1, 1,
};
constexpr std::int32_t cellsS[] = {
    0, 1, 1,
    1, 1, 0,
};
constexpr std::int32_t cellsL[] = {
    0, 0, 1,
    1, 1, 1,
    0, 0, 0,
};
constexpr std::int32_t cellsJ[] = {
    1, 0, 0,
    1, 1, 1,
    0, 0, 0,
};
constexpr std::int32_t cellsT[] = {
    0, 1, 0,
    1, 1, 1,
    0, 0, 0,
};
constexpr std::int32_t cellsI[] = {
    0, 0, 0, 0,
    1, 1, 1, 1,
    0, 0, 0, 0,
};
// clang-format on

} // namespace

const std::array<PieceShape, PieceCount> pieceTable = {{
    {2, 2, cellsO},
    {2, 3, cellsZ},
    {2, 3, cellsS},
    {3, 3, cellsL},
    {3, 3, cellsJ},
    {3, 3, cellsT},
    {3, 4, cellsI},
}};

BoxOffset rotatedCell(const PieceShape& shape, std::int32_t rotation, std::int32_t i, std::int32_t j) {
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

std::int32_t rotatedHeight(const PieceShape& shape, std::int32_t rotation) {
    return (rotation & 1) == 0 ? shape.rows : shape.cols;
}
