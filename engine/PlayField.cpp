#include "engine/PlayField.h"

namespace {

// Stands in while no listener is set: no random numbers (always 0), nothing drawn or reported.
class CSilentListener final : public CFieldListener {
public:
    std::uint32_t random(std::uint32_t) override { return 0; }
    void onCounters(std::int32_t, std::int32_t) override {}
    void onRowsCleared(std::uint32_t) override {}
    void drawCell(std::int32_t, std::int32_t, std::uint32_t, CellKind) override {}
    void drawNextPiece(const CPieceShape*, std::int32_t) override {}
    void onGameOver() override {}
};

CSilentListener silentListener;

// Bits 4 to 7 (solid, shadow and the two above) are not part of the drawn colour.
constexpr std::uint32_t DrawnFlagBits = 0xF0;
constexpr std::uint32_t ResetRandomRange = 256;
constexpr std::int32_t GreyRowCount = 20;

} // namespace

void CPlayField::setListener(CFieldListener* partner) {
    listener = partner;
}

CFieldListener& CPlayField::partner() const {
    if (listener != nullptr) {
        return *listener;
    }
    return silentListener;
}

void CPlayField::reset() {
    for (std::int32_t row = 0; row < GridRows; ++row) {
        for (std::int32_t col = 0; col < GridCols; ++col) {
            const bool border = col == LeftWall || col == RightWall || row == FloorRow;
            grid[row][col] = border ? CellSolid : 0;
        }
    }
    dropGuard = false;
    lines = 0;
    quads = 0;
    partner().onCounters(0, 0);
    nextPiece = static_cast<std::int32_t>(partner().random(ResetRandomRange) % PieceCount);
    spawn();
}

void CPlayField::spawn() {
    piece = nextPiece;
    // The listener promises a value below 7; the remainder keeps a faulty one inside the table.
    nextPiece = static_cast<std::int32_t>(partner().random(PieceCount) % PieceCount);
    rotation = 0;
    pendingRotation = 0;
    x = (GridCols - pieceTable[piece].cols) / 2;
    pendingDx = 0;
    pendingDy = 0;
    y = SpawnRow;
    partner().drawNextPiece(&pieceTable[nextPiece], nextPiece + 1);
}

bool CPlayField::testOrStamp(std::int32_t dx, std::int32_t dy, std::int32_t rot, ProbeMode mode,
                             std::uint32_t value) {
    if (mode != ProbeMode::Test && mode != ProbeMode::Stamp) {
        return false;
    }
    const CPieceShape& shape = pieceTable[piece];
    const std::int32_t top = y + dy;
    const std::int32_t left = x + dx;
    for (std::int32_t i = 0; i < shape.rows; ++i) {
        for (std::int32_t j = 0; j < shape.cols; ++j) {
            if (shape.cells[i * shape.cols + j] <= 0) {
                continue;
            }
            const CBoxOffset at = rotatedCell(shape, rot, i, j);
            const std::int32_t row = top + at.row;
            const std::int32_t col = left + at.col;
            if (mode == ProbeMode::Test) {
                // A test sees the walls and the floor; anything beyond the grid is free.
                if (row >= 1 && row <= FloorRow && col >= LeftWall && col <= RightWall &&
                    (grid[row][col] & CellSolid) != 0) {
                    return true;
                }
            } else if (row >= 1 && row < FloorRow && col > LeftWall && col < RightWall) {
                // A stamp writes only the well's interior: walls, floor and row 0 stay as they are.
                grid[row][col] = value;
            }
        }
    }
    return false;
}

void CPlayField::drawCells() {
    for (std::int32_t m = 0; m < VisibleRows; ++m) {
        for (std::int32_t n = 0; n < VisibleCols; ++n) {
            const std::uint32_t v = grid[m + VisibleTopRow][n + 1];
            CellKind kind = CellKind::Plain;
            if ((v & CellSolid) != 0) {
                kind = CellKind::Solid;
            } else if ((v & CellShadow) != 0) {
                kind = CellKind::Shadow;
            }
            partner().drawCell(n, m, v & ~DrawnFlagBits, kind);
        }
    }
}

void CPlayField::drawNext() {
    partner().drawNextPiece(&pieceTable[nextPiece], nextPiece + 1);
}

void CPlayField::greyRow(std::int32_t k) {
    // k counts from the bottom of the well: 0 is grid row 21, 19 is grid row 2.
    if (k < 0 || k >= GreyRowCount) {
        return;
    }
    std::uint32_t* cells = grid[FloorRow - 1 - k];
    for (std::int32_t col = LeftWall + 1; col < RightWall; ++col) {
        if ((cells[col] & CellSolid) != 0) {
            cells[col] = CellSolid | CellGreyColour;
        }
    }
}
