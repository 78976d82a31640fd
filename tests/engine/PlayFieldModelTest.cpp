/*
 * Exercises CPlayField through its open state and its methods: construction and reset, spawning,
 * collision tests and stamping, drawing and greying of rows. Fixture tests put the field in a
 * known state, overwrite single members or grid cells, call one method, then compare the grid and
 * the order of the listener's log entries. Two tests at the end run whole command sequences, one
 * without a listener and one before the first reset, where the usual walls are absent.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

using Log = std::vector<std::string>;

TEST(PlayFieldModelConstruction, StartsZeroedWithIntervalOneAndNoWalls) {
    const CPlayField field;
    EXPECT_EQ(field.x, 0);
    EXPECT_EQ(field.y, 0);
    EXPECT_EQ(field.pendingDx, 0);
    EXPECT_EQ(field.pendingDy, 0);
    EXPECT_EQ(field.piece, 0);
    EXPECT_EQ(field.nextPiece, 0);
    EXPECT_EQ(field.rotation, 0);
    EXPECT_EQ(field.pendingRotation, 0);
    EXPECT_FALSE(field.dropGuard);
    EXPECT_EQ(field.gravityCounter, 0);
    EXPECT_EQ(field.gravityInterval, 1);
    EXPECT_EQ(field.lines, 0);
    EXPECT_EQ(field.quads, 0);
    EXPECT_EQ(field.listener, nullptr);
    for (const auto& row : field.grid) {
        // ASSERT ends the test at the first wrong cell, so one bad grid does not produce a failure
        // per cell.
        for (const std::uint32_t v : row) {
            ASSERT_EQ(v, 0u);
        }
    }
}

using PlayFieldModelResetTest = CFieldTest;

TEST_F(PlayFieldModelResetTest, BuildsWallsAndFloorAroundAnEmptyWell) {
    // Leftovers of both kinds, a solid cell and a plain one in row 0, prove that the reset
    // overwrites the old grid. Row 0 stays open between the walls: the well has a floor but no
    // ceiling.
    field.grid[5][5] = CellSolid | 3;
    field.grid[0][4] = 7;
    field.reset();
    for (std::int32_t r = 0; r < CPlayField::GridRows; ++r) {
        for (std::int32_t c = 0; c < CPlayField::GridCols; ++c) {
            const bool border = c == 0 || c == 11 || r == 22;
            ASSERT_EQ(field.grid[r][c], border ? CellSolid : 0u) << "row " << r << " col " << c;
        }
    }
}

TEST_F(PlayFieldModelResetTest, ReportsZeroCountersThenDrawsTwoPiecesInOrder) {
    listener.randomValues = {12, 3}; // 12 % 7 = 5: T falls, L is next
    field.reset();
    // The two draws differ: the first asks for 256 values and is reduced modulo 7, the second asks
    // for 7 and is used as it comes. The colour reported is the piece number plus one, so PieceL,
    // 3, is drawn as 4.
    EXPECT_EQ(listener.log, (Log{"onCounters(0,0)", "random(256)", "random(7)", "drawNextPiece(4)"}));
    EXPECT_EQ(listener.lastShape, &pieceTable[PieceL]);
    EXPECT_EQ(field.piece, PieceT);
    EXPECT_EQ(field.nextPiece, PieceL);
}

TEST_F(PlayFieldModelResetTest, ClearsGameStateButKeepsGravityCounter) {
    field.dropGuard = true;
    field.lines = 12;
    field.quads = 2;
    // This counter is the exception among the values set here: the reset must leave it at 2 while
    // the others return to their starting values.
    field.gravityCounter = 2;
    field.rotation = 3;
    field.pendingDx = 2;
    field.reset();
    EXPECT_FALSE(field.dropGuard);
    EXPECT_EQ(field.lines, 0);
    EXPECT_EQ(field.quads, 0);
    EXPECT_EQ(field.gravityCounter, 2);
    EXPECT_EQ(field.gravityInterval, 1);
    EXPECT_EQ(field.rotation, 0);
    EXPECT_EQ(field.pendingRotation, 0);
    EXPECT_EQ(field.pendingDx, 0);
    EXPECT_EQ(field.pendingDy, 0);
    EXPECT_EQ(field.y, 1);
}

TEST_F(PlayFieldModelResetTest, LeavesTheNewPieceOutOfTheGrid) {
    resetWith(PieceT);
    // Reset gives the piece a position but stamps nothing. A row picture covers the ten interior
    // columns, so the walls do not show up in it.
    EXPECT_EQ(rows(0, 21), std::vector<std::string>(22, ".........."));
}

// The box is centred: (12 - cols) / 2.
TEST_F(PlayFieldModelResetTest, SpawnColumnDependsOnBoxWidth) {
    const std::int32_t expectedX[] = {5, 4, 4, 4, 4, 4, 4};
    for (std::int32_t p = 0; p < PieceCount; ++p) {
        resetWith(p);
        EXPECT_EQ(field.x, expectedX[p]) << "piece " << p;
    }
}

using PlayFieldModelSpawnTest = CFieldTest;

TEST_F(PlayFieldModelSpawnTest, PromotesNextPieceAndDrawsTheNewNext) {
    resetWith(PieceZ, PieceJ);
    field.rotation = 2;
    field.pendingRotation = 2;
    field.y = 9;
    field.pendingDy = 1;
    // One scripted number is enough, because the falling piece comes from nextPiece and a spawn
    // draws just the new next one. The values set above are stale on purpose, so that the spawn
    // has something to clear.
    listener.randomValues = {PieceI};
    field.spawn();
    EXPECT_EQ(field.piece, PieceJ);
    EXPECT_EQ(field.nextPiece, PieceI);
    EXPECT_EQ(field.rotation, 0);
    EXPECT_EQ(field.pendingRotation, 0);
    EXPECT_EQ(field.x, 4);
    EXPECT_EQ(field.y, 1);
    EXPECT_EQ(field.pendingDy, 0);
    EXPECT_EQ(listener.log, (Log{"random(7)", "drawNextPiece(7)"}));
    EXPECT_EQ(listener.lastShape, &pieceTable[PieceI]);
}

TEST_F(PlayFieldModelSpawnTest, DrawNextReportsTheNextPiece) {
    resetWith(PieceZ, PieceS);
    field.drawNext();
    // Redrawing asks for no random number, so it can be repeated without changing the sequence of
    // pieces.
    EXPECT_EQ(listener.log, (Log{"drawNextPiece(3)"}));
    EXPECT_EQ(listener.lastShape, &pieceTable[PieceS]);
}

// An upright I (state 1) occupies column x + 1 and rows y .. y + 3; with x = y = 0 and the
// offsets below, its single column and its rows reach just the cells each case names.
struct CProbeCase {
    const char* what;
    std::int32_t dx;
    std::int32_t dy;
    bool collides;
};

// The column probed is dx + 1 and the rows are dy to dy + 3. So dx = 10 hits the wall in column
// 11, while dx = 11 gives column 12, beyond the grid, where cells count as free. The border cells
// are therefore what keeps a piece inside the well.
const CProbeCase probeCases[] = {
    {"left wall, column 0", -1, 5, true},
    {"right wall, column 11", 10, 5, true},
    {"floor, row 22", 4, 19, true},
    {"inside the well", 4, 5, false},
    {"column -1 is outside the grid", -2, 5, false},
    {"column 12 is outside the grid", 11, 5, false},
    {"rows above the grid", 4, -6, false},
    {"rows below the floor", 4, 23, false},
};

void PrintTo(const CProbeCase& c, std::ostream* out) {
    *out << c.what;
}

class PlayFieldModelProbeTest : public CFieldTest, public ::testing::WithParamInterface<CProbeCase> {};

TEST_P(PlayFieldModelProbeTest, TestSeesWallsAndFloorOnly) {
    const CProbeCase& c = GetParam();
    resetWith(PieceI);
    field.x = 0;
    field.y = 0;
    EXPECT_EQ(field.testOrStamp(c.dx, c.dy, 1, ProbeMode::Test, 0), c.collides) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Bounds, PlayFieldModelProbeTest, ::testing::ValuesIn(probeCases), CCaseWhatName());

TEST_F(PlayFieldModelProbeTest, TestIgnoresRowZeroButSeesRowOne) {
    resetWith(PieceI);
    field.x = 0;
    field.y = 0;
    field.grid[0][5] = CellSolid;
    EXPECT_FALSE(field.testOrStamp(4, -3, 1, ProbeMode::Test, 0)); // rows -3..0
    // Row 0 is still solid here, but the probe above has shown that it does not block, so this
    // collision comes from row 1.
    field.grid[1][5] = CellSolid;
    EXPECT_TRUE(field.testOrStamp(4, -2, 1, ProbeMode::Test, 0)); // rows -2..1
}

TEST_F(PlayFieldModelProbeTest, OnlySolidCellsBlock) {
    resetWith(PieceO);
    // The O has spawned at x = 5, y = 1 and covers rows 1 to 2, columns 5 to 6. Cells without the
    // solid flag must not block it, or a piece would collide with its own drawing or its shadow.
    field.grid[1][5] = 1 | CellShadow;
    field.grid[2][6] = 1;
    EXPECT_FALSE(field.testOrStamp(0, 0, 0, ProbeMode::Test, 0));
    field.grid[2][6] = CellSolid | 8;
    EXPECT_TRUE(field.testOrStamp(0, 0, 0, ProbeMode::Test, 0));
}

TEST_F(PlayFieldModelProbeTest, StampWritesOnlyTheInterior) {
    resetWith(PieceI);
    field.x = 0;
    field.y = 5;
    // Horizontal I in row 6, columns 0..3: the wall cell stays.
    EXPECT_FALSE(field.testOrStamp(0, 0, 0, ProbeMode::Stamp, 4));
    EXPECT_EQ(field.grid[6][0], CellSolid);
    EXPECT_EQ(rowPicture(6), "ppp.......");
    // Upright I in column 5, rows 19..22: the floor cell stays.
    EXPECT_FALSE(field.testOrStamp(4, 14, 1, ProbeMode::Stamp, 4));
    EXPECT_EQ(field.grid[22][5], CellSolid);
    EXPECT_EQ(rows(19, 21), (std::vector<std::string>{"....p.....", "....p.....", "....p....."}));
    // Upright I in column 8, rows -1..2: row 0 stays empty.
    EXPECT_FALSE(field.testOrStamp(7, -6, 1, ProbeMode::Stamp, 4));
    EXPECT_EQ(field.grid[0][8], 0u);
    EXPECT_EQ(rows(1, 2), (std::vector<std::string>{".......p..", ".......p.."}));
    // Each stamp has four cells, and those on the border, in row 0 or above the grid are skipped:
    // the first loses one to the wall, the second one to the floor, the third rows -1 and 0.
    EXPECT_EQ(countCells(4), 3 + 3 + 2);
}

TEST_F(PlayFieldModelProbeTest, UnknownModeDoesNothing) {
    resetWith(PieceO);
    // The wall overlap makes a wrongly performed test visible as true, and the picture taken below
    // makes a wrongly performed stamp visible as a changed row.
    field.x = 0; // overlapping the left wall: a test would collide
    const auto before = rows(0, 22);
    EXPECT_FALSE(field.testOrStamp(0, 0, 0, static_cast<ProbeMode>(2), 5));
    EXPECT_FALSE(field.testOrStamp(0, 5, 0, static_cast<ProbeMode>(-1), 5));
    EXPECT_EQ(rows(0, 22), before);
}

using PlayFieldModelDrawCellsTest = CFieldTest;

TEST_F(PlayFieldModelDrawCellsTest, ReportsTwoHundredVisibleCellsWithColourAndKind) {
    start(PieceT); // colour 6: rows 1..2 (row 2 visible), shadow in rows 20..21
    field.grid[15][1] = CellSolid | 3;
    field.grid[14][10] = CellSolid | CellGreyColour;
    field.drawCells();

    // The size has to be asserted first, since the loop and the lookups below index the list
    // without a check.
    ASSERT_EQ(listener.drawnCells.size(), 200u);
    for (std::size_t k = 0; k < 200; ++k) {
        const auto& cell = listener.drawnCells[k];
        ASSERT_EQ(cell.col, static_cast<std::int32_t>(k % 10));
        ASSERT_EQ(cell.row, static_cast<std::int32_t>(k / 10));
    }
    // Relies on the row by row order confirmed above. Visible positions are the grid's minus one
    // column and two rows, so grid[15][1] is looked up as at(0, 13).
    const auto at = [&](std::int32_t col, std::int32_t row) { return listener.drawnCells[row * 10 + col]; };

    // Falling piece: grid row 2, columns 4..6 -> visible row 0, columns 3..5.
    EXPECT_EQ(at(3, 0).colour, 6u);
    EXPECT_EQ(at(3, 0).kind, CellKind::Plain);
    // Shadow: grid rows 20..21 -> visible rows 18..19.
    EXPECT_EQ(at(4, 18).colour, 6u);
    EXPECT_EQ(at(4, 18).kind, CellKind::Shadow);
    EXPECT_EQ(at(3, 19).kind, CellKind::Shadow);
    // Locked and greyed cells are solid and drawn without their flag bits.
    EXPECT_EQ(at(0, 13).colour, 3u);
    EXPECT_EQ(at(0, 13).kind, CellKind::Solid);
    EXPECT_EQ(at(9, 12).colour, 8u);
    EXPECT_EQ(at(9, 12).kind, CellKind::Solid);
    // Empty.
    EXPECT_EQ(at(0, 0).colour, 0u);
    EXPECT_EQ(at(0, 0).kind, CellKind::Plain);
}

// The row is 21 - k, so step 7 greys row 14. Steps 20 and -1 would give row 1, hidden above the
// visible part, and row 22, the floor; both must be ignored.
struct CGreyCase {
    std::int32_t k;
    std::int32_t gridRow; // -1: nothing changes
};

void PrintTo(const CGreyCase& c, std::ostream* out) {
    *out << "step " << c.k << ", grid row " << c.gridRow;
}

class PlayFieldModelGreyRowTest : public CFieldTest, public ::testing::WithParamInterface<CGreyCase> {};

TEST_P(PlayFieldModelGreyRowTest, GreysTheSolidCellsOfOneRowCountedFromTheBottom) {
    const CGreyCase& c = GetParam();
    resetWith(PieceO);
    for (std::int32_t r = 2; r <= 21; ++r) {
        field.grid[r][1] = CellSolid | 3;
        field.grid[r][2] = 5;              // a falling-piece cell
        field.grid[r][3] = 5 | CellShadow; // a shadow cell
    }
    // Row 10 stands in when no row is expected to change, which keeps the index valid.
    const auto wall = field.grid[c.gridRow < 0 ? 10 : c.gridRow][0];
    field.greyRow(c.k);
    for (std::int32_t r = 2; r <= 21; ++r) {
        ASSERT_EQ(field.grid[r][1], r == c.gridRow ? 24u : (CellSolid | 3)) << "row " << r;
        ASSERT_EQ(field.grid[r][2], 5u);
        ASSERT_EQ(field.grid[r][3], 5u | CellShadow);
        ASSERT_EQ(field.grid[r][4], 0u);
    }
    // Walls and floor carry the solid flag too, so a greying step that looked at the flag without
    // limiting the columns and rows would change them.
    EXPECT_EQ(field.grid[c.gridRow < 0 ? 10 : c.gridRow][0], wall);
    EXPECT_EQ(field.grid[22][5], CellSolid);
}

INSTANTIATE_TEST_SUITE_P(Rows, PlayFieldModelGreyRowTest,
                         ::testing::Values(CGreyCase{0, 21}, CGreyCase{7, 14}, CGreyCase{19, 2},
                                           CGreyCase{20, -1}, CGreyCase{-1, -1}),
                         [](const ::testing::TestParamInfo<CGreyCase>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so the minus sign is spelled out: -1 becomes "StepMinus1".
                             const std::int32_t k = info.param.k;
                             return k < 0 ? "StepMinus" + std::to_string(-k) : "Step" + std::to_string(k);
                         });

// Without a listener the field still works: every random number is 0, so only O pieces come,
// stacking up in the middle until one does not fit.
TEST(PlayFieldModelWithoutListener, PlaysAGameToItsEnd) {
    CPlayField field;
    field.reset();
    field.applyPending();
    field.drawCells();
    field.drawNext();
    bool over = false;
    std::int32_t drops = 0;
    // The bound of 50 ends the loop even if the game never does. The increment also runs after the
    // drop that ends the game, so drops includes it.
    for (; drops < 50 && !over; ++drops) {
        field.command(FieldCommand::None); // lets the drop act on the piece that just appeared
        field.applyPending();
        over = field.command(FieldCommand::HardDrop);
        if (!over) {
            field.applyPending();
        }
    }
    EXPECT_TRUE(over);
    // Nine pieces fill rows 4..21 and the tenth comes to rest in rows 2..3. The next O needs rows
    // 1..2, overlaps row 2, and the tenth drop returns true.
    EXPECT_EQ(drops, 10); // ten O pieces fill rows 2..21 of columns 5 and 6
}

// Before the first reset there are no walls and no floor: every search for an obstacle must still
// end, and nothing may be written outside the grid's interior.
TEST(PlayFieldModelBeforeReset, CommandsAndGravityAreSafe) {
    CPlayField field;
    CRecordingFieldListener listener;
    field.setListener(&listener);
    for (std::int32_t round = 0; round < 40; ++round) {
        // The range is cast straight to the enum, so the field also has to cope with whatever
        // number it is handed. Gravity runs after each command, including one that returned true.
        for (std::int32_t c = -1; c <= 9; ++c) {
            if (!field.command(static_cast<FieldCommand>(c))) {
                field.applyPending();
            }
            field.gravityTick();
        }
    }
    for (std::int32_t r = 0; r < CPlayField::GridRows; ++r) {
        for (std::int32_t c = 0; c < CPlayField::GridCols; ++c) {
            // Without a reset the border holds 0 instead of CellSolid, so a nonzero value here
            // would be a stray write.
            if (r == 0 || r == 22 || c == 0 || c == 11) {
                ASSERT_EQ(field.grid[r][c], 0u) << "row " << r << " col " << c;
            }
        }
    }
    EXPECT_EQ(listener.count("onGameOver"), 0);

    // A reset afterwards gives a normal game.
    listener.randomValues = {PieceO, PieceO};
    field.reset();
    field.applyPending();
    EXPECT_EQ(field.command(FieldCommand::HardDrop), false);
    // The O, spawned in column 5, rests on the floor the reset has just built and is locked as the
    // solid flag plus colour 1.
    EXPECT_EQ(field.grid[21][5], CellSolid | 1);
}

} // namespace
