#pragma once

namespace platform {

// The metrics of a font, in pixels: the baseline lies ascent pixels below the top of the
// character cell, and the cell is height = ascent + descent pixels high. aveCharWidth is the
// face's average character width (the OS/2 table's xAvgCharWidth, rounded), the unit that tab
// stops and dialog sizes are measured in.
struct TextMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int aveCharWidth = 0;
};

// The size of a text's box in a font: cx the sum of its characters' advances, cy the height of
// the character cell.
struct TextExtent {
    int cx = 0;
    int cy = 0;

    friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

} // namespace platform
