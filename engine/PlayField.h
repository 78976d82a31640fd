#pragma once

#include <cstdint>

#include "engine/Cell.h"
#include "engine/FieldCommand.h"
#include "engine/FieldListener.h"
#include "engine/PieceTable.h"

// How testOrStamp treats the piece's cells; any other value does nothing.
enum class ProbeMode : std::int32_t {
    Test = 0,  // report whether a cell meets a solid cell
    Stamp = 1, // write a value into the well's interior
};

// The well, the falling piece and the next piece, without any platform. Everything from outside
// (random numbers, drawing, counters, the end of a game) goes through one CFieldListener.
//
// Grid rows 0 and 1 lie above the visible well, rows 2..21 are the visible well, row 22 is the
// floor; columns 0 and 11 are the walls. Visible (col, row) is grid (row + 2, col + 1).
//
// Control is two-phase: command() only decides a move into the pending fields, applyPending()
// carries it out and rewrites the piece and its drop shadow in the grid.
class CPlayField {
public:
    static constexpr std::int32_t GridRows = 23;
    static constexpr std::int32_t GridCols = 12;
    static constexpr std::int32_t FloorRow = 22;
    static constexpr std::int32_t LeftWall = 0;
    static constexpr std::int32_t RightWall = 11;
    static constexpr std::int32_t VisibleRows = 20;
    static constexpr std::int32_t VisibleCols = 10;
    static constexpr std::int32_t VisibleTopRow = 2; // grid row of visible row 0
    static constexpr std::int32_t SpawnRow = 1;      // grid row of a new piece's box top

    CPlayField() = default;
    virtual ~CPlayField() = default;

    void setListener(CFieldListener* partner);

    // Model (PlayField.cpp).
    void reset();
    void spawn();
    bool testOrStamp(std::int32_t dx, std::int32_t dy, std::int32_t rot, ProbeMode mode, std::uint32_t value);
    void drawCells();
    void drawNext();
    void greyRow(std::int32_t k);

    // Piece control and gravity (PieceControl.cpp).
    bool command(FieldCommand c);
    void applyPending();
    bool gravityTick();
    bool lockPiece();

    // Row clearing and counters (RowClearing.cpp).
    std::int32_t clearFullRows();

    std::int32_t x = 0;               // grid column of the falling piece's box left edge
    std::int32_t y = 0;               // grid row of the box top edge
    std::int32_t pendingDx = 0;       // decided, not yet applied
    std::int32_t pendingDy = 0;       // decided, not yet applied
    std::int32_t piece = 0;           // falling piece index, 0..6
    std::int32_t nextPiece = 0;       // next piece index, 0..6
    std::int32_t rotation = 0;        // rotation state of the falling piece, 0..3
    std::int32_t pendingRotation = 0; // decided, not yet applied
    bool dropGuard = false;           // while set, soft and hard drops are ignored
    std::int32_t gravityCounter = 0;  // ticks counted towards the next gravity step
    std::int32_t gravityInterval = 1; // gravity threshold; never changed by the engine
    std::int32_t lines = 0;           // rows cleared in the current game
    std::int32_t quads = 0;           // locks that cleared four rows at once
    std::uint32_t grid[GridRows][GridCols] = {};
    CFieldListener* listener = nullptr; // not owned

private:
    // The listener, or a stand-in that returns 0 and ignores every call while none is set.
    CFieldListener& partner() const;

    bool collides(std::int32_t dx, std::int32_t dy, std::int32_t rot);
    void stamp(std::int32_t dx, std::int32_t dy, std::int32_t rot, std::uint32_t value);
    std::int32_t landingDistance(std::int32_t dx, std::int32_t rot);
    void slide(std::int32_t step);
    void rotate(std::int32_t target);
    bool softDrop();
    bool hardDrop();
    bool isFullRow(std::int32_t row) const;
    void removeRow(std::int32_t row);
};
