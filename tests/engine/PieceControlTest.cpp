/*
 * Drives a playfield through commands and gravity ticks and checks the grid, the pending fields
 * and the listener's log. A move, slide or rotation takes two steps: command records the decision
 * in the pending fields, and applyPending redraws the piece and its shadow. A drop that locks is
 * different, since command itself writes the locked cells and brings in the next piece, which
 * stays undrawn until applyPending. gravityTick does a whole step, drawing included. Tests that
 * arrange the well call resetWith, change the grid or y, and then call applyPending.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

using Log = std::vector<std::string>;
using Rows = std::vector<std::string>;

using PieceControlApplyPendingTest = CFieldTest;

TEST_F(PieceControlApplyPendingTest, DrawsPieceAndShadowAndErasesThemAfterAMove) {
    start(PieceO);
    EXPECT_EQ(rows(1, 2), (Rows{"....pp....", "....pp...."}));
    EXPECT_EQ(rows(20, 21), (Rows{"....ss....", "....ss...."}));
    // A falling cell holds the piece index plus one, so PieceO, index 0, is drawn as 1. Row 21 is
    // the lowest row a piece can occupy.
    EXPECT_EQ(field.grid[1][5], 1u);
    EXPECT_EQ(field.grid[21][5], 1u | CellShadow);

    field.command(FieldCommand::MoveLeft);
    EXPECT_EQ(rows(1, 2), (Rows{"....pp....", "....pp...."})) << "a command alone changes nothing";
    field.applyPending();
    EXPECT_EQ(rows(1, 2), (Rows{"...pp.....", "...pp....."}));
    EXPECT_EQ(rows(20, 21), (Rows{"...ss.....", "...ss....."}));
    // countCells scans the whole grid, so exactly four of each value proves that the old piece and
    // shadow cells were erased.
    EXPECT_EQ(countCells(1), 4);
    EXPECT_EQ(countCells(1 | CellShadow), 4);
    EXPECT_EQ(field.x, 4);
    EXPECT_EQ(field.pendingDx, 0);
}

// The piece already rests, so its shadow falls on the same four cells. 6 is the colour of PieceT,
// index 5; not one of its shadow cells may remain.
TEST_F(PieceControlApplyPendingTest, PieceWinsWhereItOverlapsItsShadow) {
    resetWith(PieceT);
    field.y = 19; // T in rows 19..20, resting on a full row 21
    setRow(21, "##########");
    field.applyPending();
    EXPECT_EQ(rows(19, 20), (Rows{"....p.....", "...ppp...."}));
    EXPECT_EQ(countCells(6 | CellShadow), 0);
}

// O at spawn occupies columns 5 and 6 of rows 1 and 2.
struct CHorizontalCase {
    const char* what;
    FieldCommand command;
    std::int32_t blockedCol; // a solid cell in grid row 2, 0 for none
    std::int32_t expectedDx;
};

// The offsets follow from O's columns 5 and 6. Sliding left to the wall brings column 5 to 1,
// which is -4; with a block in column 2 it stops at 3, which is -2. Sliding right against a block
// in column 8 brings column 6 to 7, which is 1.
const CHorizontalCase horizontalCases[] = {
    {"move left", FieldCommand::MoveLeft, 0, -1},
    {"move right", FieldCommand::MoveRight, 0, 1},
    {"move left into a block", FieldCommand::MoveLeft, 4, 0},
    {"move right into a block", FieldCommand::MoveRight, 7, 0},
    {"slide left to the wall", FieldCommand::SlideLeft, 0, -4},
    {"slide right to the wall", FieldCommand::SlideRight, 0, 4},
    {"slide left to a block", FieldCommand::SlideLeft, 2, -2},
    {"slide right to a block", FieldCommand::SlideRight, 8, 1},
    {"slide left already blocked", FieldCommand::SlideLeft, 4, 0},
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it has
// to stay in the namespace of the case type.
void PrintTo(const CHorizontalCase& c, std::ostream* out) {
    *out << c.what;
}

class PieceControlHorizontalTest : public CFieldTest,
                                   public ::testing::WithParamInterface<CHorizontalCase> {};

// The block goes in between resetWith and applyPending, so the well is complete before the piece
// and its shadow are first drawn. Only the decision is checked; the offset is not carried out
// here.
TEST_P(PieceControlHorizontalTest, DecidesTheColumnOffset) {
    const CHorizontalCase& c = GetParam();
    resetWith(PieceO);
    if (c.blockedCol != 0) {
        field.grid[2][c.blockedCol] = CellSolid | 2;
    }
    field.applyPending();
    EXPECT_FALSE(field.command(c.command)) << c.what;
    EXPECT_EQ(field.pendingDx, c.expectedDx) << c.what;
    EXPECT_EQ(field.pendingDy, 0);
    EXPECT_EQ(field.x, 5) << "the piece itself does not move before applyPending";
}

INSTANTIATE_TEST_SUITE_P(MovesAndSlides, PieceControlHorizontalTest, ::testing::ValuesIn(horizontalCases),
                         CCaseWhatName());

using PieceControlPendingOffsetTest = CFieldTest;

// A move is decided from x and not added to the pending offset; otherwise the second command would
// give -2.
TEST_F(PieceControlPendingOffsetTest, RepeatedMovesWithoutApplyStillMoveOneColumn) {
    start(PieceO);
    field.command(FieldCommand::MoveLeft);
    field.command(FieldCommand::MoveLeft);
    EXPECT_EQ(field.pendingDx, -1);
}

// From the pending -1 the slide runs five columns to the right wall and ends at 4. Adding a slide
// measured from x to the pending move would give 3 and stop short of the wall.
TEST_F(PieceControlPendingOffsetTest, SlideContinuesFromThePendingOffset) {
    start(PieceO);
    field.command(FieldCommand::MoveLeft);
    field.command(FieldCommand::SlideRight);
    EXPECT_EQ(field.pendingDx, 4);
}

using PieceControlRotationCommandTest = CFieldTest;

// There are four states, 0 to 3: turning left from 0 gives 3, and turning right from 3 gives 0.
TEST_F(PieceControlRotationCommandTest, RotationStatesWrapAround) {
    start(PieceT);
    field.command(FieldCommand::RotateLeft);
    EXPECT_EQ(field.pendingRotation, 3);
    field.applyPending();
    EXPECT_EQ(field.rotation, 3);
    field.command(FieldCommand::RotateRight);
    EXPECT_EQ(field.pendingRotation, 0);
    field.command(FieldCommand::RotateRight); // decided from rotation, not from pendingRotation
    EXPECT_EQ(field.pendingRotation, 0);
    field.applyPending();
    play(FieldCommand::RotateRight);
    EXPECT_EQ(field.rotation, 1);
    // T in state 1 at x 4, y 1: column 5 in rows 1..3 and column 6 in row 2.
    EXPECT_EQ(rows(1, 3), (Rows{"....p.....", "....pp....", "....p....."}));
}

// The horizontal I at spawn (row 2, columns 4..7) turns upright into column 5 + kick, rows 1..4.
// Solid cells in row 4 block candidate columns.
struct CKickCase {
    const char* what;
    std::vector<std::int32_t> blocked;
    std::int32_t expectedRotation;
    std::int32_t expectedDx;
};

// The columns are tried in the order 5, 6, 4, 3. With 5 and 6 blocked the piece lands in 4, offset
// -1; with 4 blocked too it lands in 3, offset -2. In the last case column 7 is free, yet the
// rotation is refused.
const CKickCase kickCases[] = {
    {"free", {}, 1, 0},
    {"kicked right", {5}, 1, 1},
    {"kicked left", {5, 6}, 1, -1},
    {"kicked two left", {4, 5, 6}, 1, -2},
    {"refused, +2 is never tried", {3, 4, 5, 6}, 0, 0},
};

void PrintTo(const CKickCase& c, std::ostream* out) {
    *out << c.what;
}

class PieceControlKickTest : public CFieldTest, public ::testing::WithParamInterface<CKickCase> {};

TEST_P(PieceControlKickTest, TriesPlusOneMinusOneMinusTwo) {
    const CKickCase& c = GetParam();
    resetWith(PieceI);
    for (const std::int32_t col : c.blocked) {
        field.grid[4][col] = CellSolid | 3;
    }
    field.applyPending();
    // Taken after the piece is drawn, and with row 0 and row 22 included, so a refused rotation
    // must leave the falling piece and shadow as they were too.
    const auto before = rows(0, 22);
    field.command(FieldCommand::RotateRight);
    EXPECT_EQ(field.pendingRotation, c.expectedRotation) << c.what;
    EXPECT_EQ(field.pendingDx, c.expectedDx) << c.what;
    field.applyPending();
    if (c.expectedRotation == 0) {
        EXPECT_EQ(rows(0, 22), before) << "a refused rotation changes nothing";
    } else {
        EXPECT_EQ(rowPicture(1)[static_cast<std::size_t>(4 + c.expectedDx)], 'p') << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Kicks, PieceControlKickTest, ::testing::ValuesIn(kickCases), CCaseWhatName());

// Contrast with the kick cases: a rotation that fits at the pending column leaves pendingDx alone
// and does not reset it to 0.
TEST_F(PieceControlPendingOffsetTest, UnkickedRotationKeepsThePendingOffset) {
    start(PieceT);
    field.command(FieldCommand::MoveLeft);
    field.command(FieldCommand::RotateRight);
    EXPECT_EQ(field.pendingDx, -1);
    EXPECT_EQ(field.pendingRotation, 1);
}

// Stands the I upright and slides it to a wall, one command at a time as the game does.
class PieceControlUprightIAtWallTest : public CFieldTest {
protected:
    void standAt(FieldCommand slide) {
        start(PieceI);
        play(FieldCommand::RotateRight);
        play(slide);
    }
};

TEST_F(PieceControlUprightIAtWallTest, RightWallKicksTwoLeft) {
    standAt(FieldCommand::SlideRight);
    ASSERT_EQ(rows(1, 4), Rows(4, ".........p"));
    play(FieldCommand::RotateRight);
    EXPECT_EQ(field.rotation, 2);
    EXPECT_EQ(rowPicture(2), "......pppp");
}

TEST_F(PieceControlUprightIAtWallTest, LeftWallKicksOneRight) {
    standAt(FieldCommand::SlideLeft);
    ASSERT_EQ(rows(1, 4), Rows(4, "p........."));
    EXPECT_EQ(field.x, 0);
    play(FieldCommand::RotateRight);
    EXPECT_EQ(field.rotation, 2);
    EXPECT_EQ(rowPicture(2), "pppp......");
}

TEST_F(PieceControlUprightIAtWallTest, HorizontalIReachesTheRightWall) {
    start(PieceI);
    play(FieldCommand::SlideRight);
    EXPECT_EQ(field.x, 7);
    EXPECT_EQ(rowPicture(2), "......pppp");
}

using PieceControlDropTest = CFieldTest;

TEST_F(PieceControlDropTest, SoftDropInTheAirMovesOneRow) {
    start(PieceO);
    EXPECT_FALSE(play(FieldCommand::SoftDrop));
    EXPECT_EQ(field.y, 2);
    EXPECT_FALSE(field.dropGuard);
    EXPECT_EQ(rows(2, 3), (Rows{"....pp....", "....pp...."}));
}

TEST_F(PieceControlDropTest, HardDropOnAnEmptyWellLocksOnTheFloor) {
    start(PieceO, PieceT);
    // Replaces the values used by the reset. The lock draws one number for the piece after next:
    // T, already waiting, becomes the falling piece and S the next one.
    listener.randomValues = {PieceS};
    EXPECT_FALSE(field.command(FieldCommand::HardDrop));
    EXPECT_EQ(rows(20, 21), (Rows{"....##....", "....##...."}));
    EXPECT_EQ(field.grid[21][5], CellSolid | 1);
    EXPECT_EQ(countCells(1), 0) << "no falling-piece cell left behind";
    EXPECT_EQ(countCells(1 | CellShadow), 0);
    // The order matters as well: cleared rows are reported before the new piece is drawn by lot.
    // drawNextPiece receives the piece index plus one, so PieceS, index 2, appears as 3.
    EXPECT_EQ(listener.log, (Log{"onRowsCleared(0)", "random(7)", "drawNextPiece(3)"}));
    EXPECT_EQ(field.piece, PieceT);
    EXPECT_EQ(field.nextPiece, PieceS);
    EXPECT_EQ(field.y, 1);
    EXPECT_TRUE(field.dropGuard);
    EXPECT_EQ(field.gravityCounter, 0);
    EXPECT_EQ(field.lines, 0);
}

// No applyPending comes between the two commands, so the drop itself has to include the pending
// column.
TEST_F(PieceControlDropTest, HardDropCarriesOutAPendingMove) {
    start(PieceO);
    field.command(FieldCommand::MoveLeft);
    field.command(FieldCommand::HardDrop);
    EXPECT_EQ(rows(20, 21), (Rows{"...##.....", "...##....."}));
}

// O one row above a stack whose top is grid row 10: it is in rows 7..8 and would rest in 8..9.
class PieceControlDropGuardTest : public CFieldTest {
protected:
    // The stack is placed before the piece is shown. Six soft drops take y from 1 to 7, and the
    // guard must still be clear because one free row remains; a failed ASSERT here keeps the test
    // body from running.
    void SetUp() override {
        resetWith(PieceO);
        setRow(10, "....##....");
        field.applyPending();
        while (field.y < 7) {
            play(FieldCommand::SoftDrop);
        }
        ASSERT_FALSE(field.dropGuard);
    }
};

// The guard separates landing from locking: the soft drop that brings the piece to rest sets it,
// and further soft drops do nothing until another command clears it. The last y of 1 belongs to
// the new piece.
TEST_F(PieceControlDropGuardTest, SoftDropOntoTheStackSetsTheGuard) {
    EXPECT_FALSE(play(FieldCommand::SoftDrop));
    EXPECT_EQ(field.y, 8);
    EXPECT_TRUE(field.dropGuard);
    // Held down: ignored.
    EXPECT_FALSE(play(FieldCommand::SoftDrop));
    EXPECT_EQ(field.y, 8);
    EXPECT_EQ(rows(8, 9), (Rows{"....pp....", "....pp...."}));
    EXPECT_TRUE(field.dropGuard);
    // Released: the next soft drop locks.
    EXPECT_FALSE(play(FieldCommand::None));
    EXPECT_FALSE(field.dropGuard);
    EXPECT_FALSE(play(FieldCommand::SoftDrop));
    EXPECT_EQ(rows(8, 9), (Rows{"....##....", "....##...."}));
    EXPECT_TRUE(field.dropGuard);
    EXPECT_EQ(field.y, 1);
}

// The lock sets the guard, so a held hard drop does not send the new piece down as well. After
// None clears it, the second O lands in rows 6 and 7, on top of the first in rows 8 and 9.
TEST_F(PieceControlDropGuardTest, HardDropRightAfterALockWaitsForAnotherCommand) {
    ASSERT_FALSE(field.command(FieldCommand::HardDrop));
    field.applyPending();
    const auto afterLock = rows(0, 22);
    EXPECT_FALSE(field.command(FieldCommand::HardDrop));
    field.applyPending();
    EXPECT_EQ(rows(0, 22), afterLock);
    EXPECT_EQ(field.y, 1);

    play(FieldCommand::None);
    EXPECT_FALSE(field.command(FieldCommand::HardDrop));
    EXPECT_EQ(rows(6, 7), (Rows{"....##....", "....##...."}));
}

TEST_F(PieceControlDropGuardTest, AnyOtherCommandClearsTheGuardEvenOutOfRange) {
    for (const std::int32_t c : {1, 2, 4, 5, 6, 7, 0, -1, 9, 1000}) {
        // Set again for each value, so that each command has to clear the guard by itself.
        field.dropGuard = true;
        EXPECT_FALSE(field.command(static_cast<FieldCommand>(c)));
        EXPECT_FALSE(field.dropGuard) << "command " << c;
        field.applyPending();
    }
}

// Nothing is applied in between, so a wrong decision by one value would show at once in the
// pending fields.
TEST_F(PieceControlPendingOffsetTest, OutOfRangeCommandsDecideNothing) {
    for (const std::int32_t c : {-1, 9, 1000}) {
        field.command(static_cast<FieldCommand>(c));
        EXPECT_EQ(field.pendingDx, 0);
        EXPECT_EQ(field.pendingDy, 0);
        EXPECT_EQ(field.pendingRotation, field.rotation);
    }
}

// A soft drop that brings the piece to rest takes half an interval off the gravity count when the
// count exceeds that half.
struct CHalfIntervalCase {
    std::int32_t interval;
    std::int32_t counter;
    std::int32_t expected;
};

void PrintTo(const CHalfIntervalCase& c, std::ostream* out) {
    *out << "interval " << c.interval << ", counter " << c.counter;
}

class PieceControlHalfIntervalTest : public CFieldTest,
                                     public ::testing::WithParamInterface<CHalfIntervalCase> {};

// The piece starts one row above its resting place: the adjustment belongs to the soft drop that
// lands it, not to one that locks it. The counter is set last, just before the command under test.
TEST_P(PieceControlHalfIntervalTest, AdjustsTheGravityCounter) {
    const CHalfIntervalCase& c = GetParam();
    resetWith(PieceO);
    field.y = 19; // O in rows 19..20, resting after one more row
    field.applyPending();
    field.gravityInterval = c.interval;
    field.gravityCounter = c.counter;
    field.command(FieldCommand::SoftDrop);
    EXPECT_TRUE(field.dropGuard);
    EXPECT_EQ(field.gravityCounter, c.expected);
}

// Half is a whole-number division and the comparison is strict. Interval 4 has half 2, so a
// counter of 3 becomes 1 while 2 stays 2; interval 5 also has half 2, so 3 becomes 1. Interval 1
// has half 0, and nothing is taken off.
INSTANTIATE_TEST_SUITE_P(Intervals, PieceControlHalfIntervalTest,
                         ::testing::Values(CHalfIntervalCase{1, 1, 1}, CHalfIntervalCase{1, 2, 2},
                                           CHalfIntervalCase{4, 3, 1}, CHalfIntervalCase{4, 2, 2},
                                           CHalfIntervalCase{5, 3, 1}),
                         [](const ::testing::TestParamInfo<CHalfIntervalCase>& info) {
                             // GoogleTest requires unique parameter names made of letters, digits
                             // and underscores, so the name is put together from the two numbers.
                             return "Interval" + std::to_string(info.param.interval) + "Counter" +
                                    std::to_string(info.param.counter);
                         });

// With interval 4 the counter 3 exceeds the half, so it would drop to 1 if the adjustment were not
// limited to landing.
TEST_F(PieceControlDropTest, SoftDropInTheAirLeavesTheGravityCounter) {
    start(PieceO);
    field.gravityInterval = 4;
    field.gravityCounter = 3;
    field.command(FieldCommand::SoftDrop);
    EXPECT_EQ(field.gravityCounter, 3);
}

using PieceControlGravityTest = CFieldTest;

// The result is true on the tick that takes a step, and the counter then starts again from 0. The
// rows are drawn without a call to applyPending, since gravityTick does that itself.
TEST_F(PieceControlGravityTest, StepsOnEveryThirdTick) {
    start(PieceO);
    for (std::int32_t step = 1; step <= 3; ++step) {
        EXPECT_FALSE(field.gravityTick());
        EXPECT_FALSE(field.gravityTick());
        EXPECT_TRUE(field.gravityTick());
        EXPECT_EQ(field.y, 1 + step);
        EXPECT_EQ(field.gravityCounter, 0);
    }
    EXPECT_EQ(rows(4, 5), (Rows{"....pp....", "....pp...."}));
}

TEST_F(PieceControlGravityTest, DueStepClearsTheGuardAndSetsItWhenThePieceComesToRest) {
    start(PieceO);
    field.dropGuard = true;
    // With two ticks already counted, the next one is due, which saves the test two idle ticks.
    field.gravityCounter = 2;
    EXPECT_TRUE(field.gravityTick());
    EXPECT_FALSE(field.dropGuard);

    // The first half ends with the piece in the air and the guard clear. This half needs a fresh
    // piece that comes to rest in the same step, where the guard must end up set.
    resetWith(PieceO);
    field.y = 19; // O in rows 19..20: after this step it rests on the floor
    field.applyPending();
    field.gravityCounter = 2;
    EXPECT_TRUE(field.gravityTick());
    EXPECT_EQ(field.y, 20);
    EXPECT_TRUE(field.dropGuard);
}

TEST_F(PieceControlGravityTest, LocksARestingPieceAndShowsTheNext) {
    start(PieceO, PieceT);
    field.command(FieldCommand::HardDrop); // O locks in rows 20..21; T spawns, not yet shown
    field.y = 18;                          // T in rows 18..19, resting on the O
    field.applyPending();
    listener.log.clear();
    field.gravityCounter = 2;
    EXPECT_TRUE(field.gravityTick());
    // T in columns 4 to 6 rests on the O in columns 5 and 6. Unlike a hard drop through command,
    // the tick also draws the new O in rows 1 and 2.
    EXPECT_EQ(rows(18, 19), (Rows{"....#.....", "...###...."}));
    EXPECT_EQ(field.piece, PieceO);
    EXPECT_EQ(rows(1, 2), (Rows{"....pp....", "....pp...."}));
    EXPECT_EQ(listener.log, (Log{"onRowsCleared(0)", "random(7)", "drawNextPiece(1)"}));
}

// Without the pending move the O would lock in columns 5 and 6; here it has to lock in 4 and 5.
TEST_F(PieceControlGravityTest, LockCarriesOutAPendingMoveFirst) {
    resetWith(PieceO);
    field.y = 20; // resting on the floor
    field.applyPending();
    field.command(FieldCommand::MoveLeft);
    field.gravityCounter = 2;
    EXPECT_TRUE(field.gravityTick());
    EXPECT_EQ(rows(20, 21), (Rows{"...##.....", "...##....."}));
}

// T rests in rows 1..2 on a stack in row 3; once it locks, an O cannot enter at columns 5..6.
class PieceControlGameOverTest : public CFieldTest {
protected:
    // The gap in column 1 keeps row 3 from being complete. The locked T covers column 5 in row 1
    // and columns 5 and 6 in row 2, just where the O would appear.
    void SetUp() override {
        resetWith(PieceT, PieceO);
        setRow(3, ".#########");
        field.applyPending();
    }

    // Locked cells carry CellSolid and so differ from the plain values 1 to 7; a count of 0 for
    // those means that neither the old falling piece nor the refused new one is left in the grid.
    void expectEndedWithoutNewPiece() {
        EXPECT_EQ(listener.count("onGameOver"), 1);
        EXPECT_EQ(listener.log.back(), "onGameOver");
        EXPECT_EQ(rows(1, 2), (Rows{"....#.....", "...###...."}));
        for (std::uint32_t colour = 1; colour <= 7; ++colour) {
            EXPECT_EQ(countCells(colour), 0) << "falling piece of colour " << colour << " in the grid";
        }
    }
};

// command returns true when the game ends. The next piece is still drawn by lot and announced
// before onGameOver.
TEST_F(PieceControlGameOverTest, HardDropReportsTheEndOnce) {
    EXPECT_TRUE(field.command(FieldCommand::HardDrop));
    EXPECT_EQ(listener.log, (Log{"onRowsCleared(0)", "random(7)", "drawNextPiece(1)", "onGameOver"}));
    expectEndedWithoutNewPiece();
}

// The T rests from the start and no drop has set the guard, so the first soft drop already locks
// it.
TEST_F(PieceControlGameOverTest, SoftDropOnTheRestingPieceReportsTheEnd) {
    EXPECT_TRUE(field.command(FieldCommand::SoftDrop));
    expectEndedWithoutNewPiece();
}

// The true on the third tick reports a step, as in a running game; the end is visible through the
// listener's onGameOver.
TEST_F(PieceControlGameOverTest, GravityReportsTheEnd) {
    EXPECT_FALSE(field.gravityTick());
    EXPECT_FALSE(field.gravityTick());
    EXPECT_TRUE(field.gravityTick());
    expectEndedWithoutNewPiece();
}

} // namespace
