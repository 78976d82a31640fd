#pragma once

#include <cstdint>

// Commands the game sends to the playfield. Values outside 0..8 act like None.
enum class FieldCommand : std::int32_t {
    None = 0,        // no move; only clears the drop guard
    MoveLeft = 1,    // one column left
    MoveRight = 2,   // one column right
    SoftDrop = 3,    // one row down; locks a resting piece
    RotateLeft = 4,  // counter-clockwise, with wall kicks
    RotateRight = 5, // clockwise, with wall kicks
    SlideLeft = 6,   // as far left as the piece can go
    SlideRight = 7,  // as far right as the piece can go
    HardDrop = 8,    // straight down as far as it goes, then lock
};
