/*
 * Tests how full rows are found, removed and reported when a piece locks. Some tests fill rows by
 * picture and complete them with a hard drop, which leads through locking, clearing and the next
 * spawn; others place the piece's box by hand and call clearFullRows directly. Results are read
 * from the grid, the counters and the listener's log.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FieldTestSupport.h"

namespace {

using Log = std::vector<std::string>;
using Rows = std::vector<std::string>;

std::uint32_t packed(std::uint32_t first, std::uint32_t second = 0, std::uint32_t third = 0,
                     std::uint32_t fourth = 0) {
    // The first row sits in the lowest byte: packed(19, 21) is 19 + 21 * 256 = 5395. A single row
    // is its own number, and 0 means that no row was cleared.
    return first | second << 8 | third << 16 | fourth << 24;
}

class RowClearingTest : public CFieldTest {
protected:
    // Stands the I upright, slides it into column 10 and drops it.
    bool dropUprightIIntoColumn10() {
        field.applyPending();
        play(FieldCommand::RotateRight);
        play(FieldCommand::SlideRight);
        return field.command(FieldCommand::HardDrop);
    }

    // Clearing moves rows down, and that move must leave the walls, the floor and the open row 0
    // as they were.
    void expectBordersIntact() {
        for (std::int32_t r = 0; r < CPlayField::GridRows; ++r) {
            ASSERT_EQ(field.grid[r][0], CellSolid);
            ASSERT_EQ(field.grid[r][11], CellSolid);
        }
        for (std::int32_t c = 0; c < CPlayField::GridCols; ++c) {
            ASSERT_EQ(field.grid[22][c], CellSolid);
            ASSERT_EQ(field.grid[0][c], c == 0 || c == 11 ? CellSolid : 0u);
        }
    }
};

TEST_F(RowClearingTest, LockWithoutFullRowReportsZeroAndNoCounters) {
    resetWith(PieceO);
    field.applyPending();
    field.command(FieldCommand::HardDrop);
    EXPECT_EQ(listener.count("onRowsCleared(0)"), 1);
    EXPECT_EQ(listener.log.front(), "onRowsCleared(0)");
    for (const std::string& entry : listener.log) {
        // rfind with position 0 can match at the start alone, so this asks whether the entry
        // begins with "onCounters".
        EXPECT_EQ(entry.rfind("onCounters", 0), std::string::npos);
    }
    EXPECT_EQ(field.lines, 0);
}

TEST_F(RowClearingTest, TwoRowsApartWithOneUprightI) {
    resetWith(PieceI);
    setRow(17, ".#........");
    setRow(18, "###.......");
    setRow(19, "#########.");
    setRow(20, "#####.....");
    setRow(21, "#########.");
    EXPECT_FALSE(dropUprightIIntoColumn10());

    // The row between falls by one, the rows above by two.
    EXPECT_EQ(rows(17, 21), (Rows{"..........", "..........", ".#........", "###......#", "#####....#"}));
    EXPECT_EQ(field.lines, 2);
    EXPECT_EQ(field.quads, 0);
    // The order matters: counters first, then the cleared rows, and the new piece last, because
    // clearing still needs the position of the locked one.
    EXPECT_EQ(listener.log, (Log{"onCounters(2,0)", "onRowsCleared(" + std::to_string(packed(19, 21)) + ")",
                                 "random(7)", "drawNextPiece(1)"}));
    expectBordersIntact();
}

TEST_F(RowClearingTest, FourRowsAtOnceCountAsAQuad) {
    resetWith(PieceI);
    // Starting above zero shows that the counters are added to: 3 + 4 = 7 lines and 1 + 1 = 2
    // quads.
    field.lines = 3;
    field.quads = 1;
    setRow(17, ".#........");
    for (std::int32_t r = 18; r <= 21; ++r) {
        setRow(r, "#########.");
    }
    field.grid[1][3] = CellSolid | 2;
    EXPECT_FALSE(dropUprightIIntoColumn10());

    EXPECT_EQ(rowPicture(21), ".#........");
    EXPECT_EQ(rows(1, 5), (Rows{"..........", "..........", "..........", "..........", "..#......."}));
    EXPECT_EQ(countCells(CellSolid | 7), 0) << "every cell of the I was in a cleared row";
    EXPECT_EQ(field.lines, 7);
    EXPECT_EQ(field.quads, 2);
    EXPECT_EQ(listener.count("onCounters(7,2)"), 1);
    // Entry 0 is the counter report, so the cleared rows come second.
    EXPECT_EQ(listener.log[1], "onRowsCleared(" + std::to_string(packed(18, 19, 20, 21)) + ")");
    expectBordersIntact();
}

// The horizontal I's box reaches the floor row; only rows 20 and 21 are examined.
TEST_F(RowClearingTest, HorizontalIInTheBottomRowNeverExaminesTheFloor) {
    resetWith(PieceI);
    setRow(20, "#.........");
    setRow(21, "###....###");
    field.applyPending();
    EXPECT_FALSE(field.command(FieldCommand::HardDrop));
    EXPECT_EQ(field.lines, 1);
    EXPECT_EQ(listener.log[1], "onRowsCleared(21)");
    EXPECT_EQ(rows(20, 21), (Rows{"..........", "#........."}));
    expectBordersIntact();
}

TEST_F(RowClearingTest, RowOneFallsIntoTheTopRowOfTheWell) {
    resetWith(PieceO);
    // The piece is never stamped; piece and y just tell clearFullRows which rows to look at.
    field.y = 20; // box rows 20..21
    setRow(21, "##########");
    field.grid[1][3] = CellSolid | 2;
    EXPECT_EQ(field.clearFullRows(), 1);
    EXPECT_EQ(rows(1, 2), (Rows{"..........", "..#......."}));
    expectBordersIntact();
}

TEST_F(RowClearingTest, OnlyTheRowsOfThePiecesBoxAreExamined) {
    resetWith(PieceO);
    field.y = 20;
    setRow(10, "##########");
    setRow(19, "##########"); // just above the box
    // Both rows are full but lie outside rows 20..21, so they stay, and the report is still sent
    // with 0.
    EXPECT_EQ(field.clearFullRows(), 0);
    EXPECT_EQ(rowPicture(10), "##########");
    EXPECT_EQ(rowPicture(19), "##########");
    EXPECT_EQ(listener.log, (Log{"onRowsCleared(0)"}));
}

} // namespace
