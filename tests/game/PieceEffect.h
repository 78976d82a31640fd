/*
 * Reduces what an input did to one name that a test can compare. A snapshot is taken before and
 * one after the input, effectBetween() turns the pair into an effect, and the stream operator
 * prints its name when an expectation fails.
 */
#pragma once

#include <cstdint>
#include <ostream>

#include "engine/PlayField.h"

// What one input did to the falling piece, read from the playfield (an I piece lying flat at
// column 4, where slides go three columns and moves one).
enum class PieceEffect {
    None,
    MoveLeft,
    MoveRight,
    SlideLeft,
    SlideRight,
    RotateLeft,
    RotateRight,
    SoftDrop,
    HardDrop
};

struct CPieceSnapshot {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t rotation = 0;
    int solidCells = 0;

    static CPieceSnapshot of(const CPlayField& field) {
        CPieceSnapshot s{field.x, field.y, field.rotation, 0};
        // The bounds leave out the floor row and both wall columns, so just the cells inside the
        // well count.
        for (int row = 0; row < CPlayField::FloorRow; ++row) {
            for (int col = 1; col < CPlayField::RightWall; ++col) {
                s.solidCells += (field.grid[row][col] & CellSolid) != 0 ? 1 : 0;
            }
        }
        return s;
    }
};

inline PieceEffect effectBetween(const CPieceSnapshot& before, const CPieceSnapshot& after) {
    // Tested first because a hard drop can change the position as well. The first difference
    // found, in this order, decides the result.
    if (after.solidCells > before.solidCells) {
        return PieceEffect::HardDrop;
    }
    if (after.rotation != before.rotation) {
        // The mask handles the wrap: from 3 to 0 is -3, and -3 & 3 = 1, a right turn; from 0 to 3
        // gives 3, a left turn.
        return ((after.rotation - before.rotation) & 3) == 1 ? PieceEffect::RotateRight
                                                             : PieceEffect::RotateLeft;
    }
    if (after.y > before.y) {
        return PieceEffect::SoftDrop;
    }
    const std::int32_t dx = after.x - before.x;
    if (dx == -1) {
        return PieceEffect::MoveLeft;
    }
    if (dx == 1) {
        return PieceEffect::MoveRight;
    }
    if (dx < -1) {
        return PieceEffect::SlideLeft;
    }
    if (dx > 1) {
        return PieceEffect::SlideRight;
    }
    return PieceEffect::None;
}

inline std::ostream& operator<<(std::ostream& out, PieceEffect e) {
    // Indexed by the enum's value, so the names must stay in the order of PieceEffect.
    static const char* const names[] = {"None",       "MoveLeft",    "MoveRight", "SlideLeft", "SlideRight",
                                        "RotateLeft", "RotateRight", "SoftDrop",  "HardDrop"};
    return out << names[static_cast<int>(e)];
}
