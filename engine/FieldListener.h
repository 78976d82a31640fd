#pragma once

#include <cstdint>

#include "engine/Cell.h"

struct CPieceShape;

// Everything the playfield needs from outside. Implemented by the game object, which hands the
// playfield a pointer to this part of itself; the playfield never owns or deletes it.
class CFieldListener {
public:
    // A value below n; spawn uses it as the next piece index (n = 7), reset draws with n = 256.
    virtual std::uint32_t random(std::uint32_t n) = 0;
    // New totals of the current game; (0, 0) at reset.
    virtual void onCounters(std::int32_t lines, std::int32_t quads) = 0;
    // Grid rows cleared by one lock, one per byte from the low byte up; 0 when none.
    virtual void onRowsCleared(std::uint32_t packedRows) = 0;
    // One visible cell: col 0..9, row 0..19 (top first), colour without the flag bits.
    virtual void drawCell(std::int32_t col, std::int32_t row, std::uint32_t colour, CellKind kind) = 0;
    // The next piece; the shape points into pieceTable and stays valid for the program's life.
    virtual void drawNextPiece(const CPieceShape* shape, std::int32_t colour) = 0;
    // A newly spawned piece overlaps the well: the game is over.
    virtual void onGameOver() = 0;

protected:
    ~CFieldListener() = default;
};
