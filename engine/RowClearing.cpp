#include "engine/PlayField.h"

namespace {

constexpr std::int32_t MaxClearedRows = 4;
constexpr std::int32_t QuadRows = 4;
constexpr std::uint32_t PackedRowBits = 8;

} // namespace

bool CPlayField::isFullRow(std::int32_t row) const {
    for (std::int32_t col = LeftWall + 1; col < RightWall; ++col) {
        if ((grid[row][col] & CellSolid) == 0) {
            return false;
        }
    }
    return true;
}

// Everything above the row falls by one. Row 0 is copied from but never into, so it stays empty
// and row 1 receives empty cells; the walls are not touched.
void CPlayField::removeRow(std::int32_t row) {
    for (std::int32_t q = row; q >= 1; --q) {
        for (std::int32_t col = LeftWall + 1; col < RightWall; ++col) {
            grid[q][col] = grid[q - 1][col];
        }
    }
}

std::int32_t CPlayField::clearFullRows() {
    // Only the rows of the locked piece's box can have become full; the floor row is never
    // examined. Row 0 is never written, so starting at row 1 at the earliest changes nothing.
    const std::int32_t top = y + pendingDy;
    std::int32_t end = top + rotatedHeight(pieceTable[piece], rotation);
    if (end > FloorRow) {
        end = FloorRow;
    }

    std::uint32_t packed = 0;
    std::int32_t count = 0;
    for (std::int32_t r = top < 1 ? 1 : top; r < end && count < MaxClearedRows; ++r) {
        if (!isFullRow(r)) {
            continue;
        }
        // Numbered by its position when found; the move leaves the rows below unchanged.
        packed |= static_cast<std::uint32_t>(r) << (PackedRowBits * static_cast<std::uint32_t>(count));
        ++count;
        removeRow(r);
    }

    if (count > 0) {
        lines += count;
        if (count >= QuadRows) {
            quads += 1;
        }
        partner().onCounters(lines, quads);
    }
    partner().onRowsCleared(packed);
    return count;
}
