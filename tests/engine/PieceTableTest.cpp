/*
 * Checks the piece table by stamping pieces in their rotation states into a field and comparing
 * the grid with text pictures. The case table feeds one parameterised test, which overrides piece
 * and position after a reset, stamps a marker value and reads the box back row by row. A second
 * count over the grid catches cells that landed elsewhere.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FieldTestSupport.h"

namespace {

struct CRotationCase {
    std::int32_t piece;
    std::int32_t rotation;
    std::vector<std::string> box; // the piece inside its box, top row first
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type.
void PrintTo(const CRotationCase& c, std::ostream* out) {
    *out << "piece " << c.piece << ", state " << c.rotation;
}

// The shapes inside their boxes in every rotation state.
const CRotationCase rotationCases[] = {
    {PieceO, 0, {"##", "##"}},
    {PieceO, 1, {"##", "##"}},
    {PieceO, 2, {"##", "##"}},
    {PieceO, 3, {"##", "##"}},
    {PieceZ, 0, {"##.", ".##"}},
    {PieceZ, 1, {".#", "##", "#."}},
    {PieceZ, 2, {"##.", ".##"}},
    {PieceZ, 3, {".#", "##", "#."}},
    {PieceS, 0, {".##", "##."}},
    {PieceS, 1, {"#.", "##", ".#"}},
    {PieceS, 2, {".##", "##."}},
    {PieceS, 3, {"#.", "##", ".#"}},
    {PieceL, 0, {"..#", "###", "..."}},
    {PieceL, 1, {".#.", ".#.", ".##"}},
    {PieceL, 2, {"...", "###", "#.."}},
    {PieceL, 3, {"##.", ".#.", ".#."}},
    {PieceJ, 0, {"#..", "###", "..."}},
    {PieceJ, 1, {".##", ".#.", ".#."}},
    {PieceJ, 2, {"...", "###", "..#"}},
    {PieceJ, 3, {".#.", ".#.", "##."}},
    {PieceT, 0, {".#.", "###", "..."}},
    {PieceT, 1, {".#.", ".##", ".#."}},
    {PieceT, 2, {"...", "###", ".#."}},
    {PieceT, 3, {".#.", "##.", ".#."}},
    {PieceI, 0, {"....", "####", "...."}},
    {PieceI, 1, {".#.", ".#.", ".#.", ".#."}},
    {PieceI, 2, {"....", "####", "...."}},
    {PieceI, 3, {".#.", ".#.", ".#.", ".#."}},
};

class PieceTableRotationTest : public CFieldTest, public ::testing::WithParamInterface<CRotationCase> {};

// Stamping the piece with its box at grid (5, 3) writes exactly the pictured cells.
TEST_P(PieceTableRotationTest, StampsTheShapeOfTheState) {
    const CRotationCase& c = GetParam();
    resetWith(PieceO);
    field.piece = c.piece;
    field.x = 3;
    field.y = 5;
    // The reset leaves 0 in the well and CellSolid in the border, so cells holding 9 come from
    // this stamp.
    constexpr std::uint32_t Mark = 9;
    EXPECT_FALSE(field.testOrStamp(0, 0, c.rotation, ProbeMode::Stamp, Mark));

    std::int32_t inBox = 0;
    for (std::size_t i = 0; i < c.box.size(); ++i) {
        std::string got;
        for (std::size_t j = 0; j < c.box[i].size(); ++j) {
            const bool set = field.grid[5 + i][3 + j] == Mark;
            got += set ? '#' : '.';
            inBox += set ? 1 : 0;
        }
        EXPECT_EQ(got, c.box[i]) << "box row " << i;
    }
    EXPECT_EQ(inBox, 4);
    EXPECT_EQ(countCells(Mark), 4) << "a cell was written outside the box";
}

INSTANTIATE_TEST_SUITE_P(AllPiecesAllStates, PieceTableRotationTest, ::testing::ValuesIn(rotationCases),
                         [](const ::testing::TestParamInfo<CRotationCase>& info) {
                             // The letters follow the numeric order of the piece constants: PieceT
                             // is 5, which gives "TState1" for its state 1.
                             return std::string(1, "OZSLJTI"[info.param.piece]) + "State" +
                                    std::to_string(info.param.rotation);
                         });

} // namespace
