#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// One character rendered in one font: an anti-aliased coverage bitmap placed relative to the
// pen position on the baseline, and the advance that moves the pen to the next character.
struct CGlyph {
    int left = 0; // columns from the pen position to the bitmap's first column
    int top = 0;  // rows from the baseline up to the bitmap's first row
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage; // rows x width, row by row; 0 no ink, 255 full ink
};

} // namespace platform
