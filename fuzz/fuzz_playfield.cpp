// Feeds bytes to a playfield as key commands, timer ticks and random numbers, and checks the
// well's invariants after every step. Follows the game's calling order: command, then
// applyPending unless the command ended the game; gravityTick once per tick.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/PlayField.h"

namespace {

// Bytes are read in order by both the step loop and the listener's random numbers.
struct CByteStream {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;

    bool empty() const { return pos >= size; }
    std::uint8_t next() { return empty() ? 0 : data[pos++]; }
};

[[noreturn]] void violated() {
    __builtin_trap();
}

void check(bool ok) {
    if (!ok) {
        violated();
    }
}

class CFuzzListener final : public CFieldListener {
public:
    explicit CFuzzListener(CByteStream& source) : bytes(source) {}

    std::uint32_t random(std::uint32_t n) override {
        check(n == 7 || n == 256);
        return bytes.next() % n;
    }
    void onCounters(std::int32_t l, std::int32_t q) override {
        lines = l;
        quads = q;
    }
    void onRowsCleared(std::uint32_t packed) override {
        // Grid rows 1..21, filled from the low byte up with no gaps, increasing.
        std::uint32_t previous = 0;
        bool ended = false;
        for (std::uint32_t shift = 0; shift < 32; shift += 8) {
            const std::uint32_t row = (packed >> shift) & 0xFF;
            if (row == 0) {
                ended = true;
                continue;
            }
            check(!ended && row > previous && row <= 21);
            previous = row;
        }
    }
    void drawCell(std::int32_t col, std::int32_t row, std::uint32_t colour, CellKind) override {
        check(col >= 0 && col < 10 && row >= 0 && row < 20 && colour <= CellColourMask);
        ++drawnCells;
    }
    void drawNextPiece(const CPieceShape* shape, std::int32_t colour) override {
        check(colour >= 1 && colour <= 7 && shape == &pieceTable[static_cast<std::size_t>(colour - 1)]);
    }
    void onGameOver() override { ++gameOvers; }

    CByteStream& bytes;
    std::int32_t lines = 0;
    std::int32_t quads = 0;
    std::int32_t drawnCells = 0;
    std::int32_t gameOvers = 0;
};

bool allowedValue(std::uint32_t v) {
    if (v == 0 || v == CellSolid || v == (CellSolid | CellGreyColour)) {
        return true;
    }
    const std::uint32_t colour = v & CellColourMask;
    const std::uint32_t flags = v & ~CellColourMask;
    return colour >= 1 && colour <= 7 && (flags == 0 || flags == CellShadow || flags == CellSolid);
}

void checkWell(const CPlayField& field, bool pieceShown) {
    std::int32_t pieceCells = 0;
    for (std::int32_t r = 0; r < CPlayField::GridRows; ++r) {
        for (std::int32_t c = 0; c < CPlayField::GridCols; ++c) {
            const std::uint32_t v = field.grid[r][c];
            if (c == 0 || c == 11 || r == 22) {
                check(v == CellSolid);
            } else if (r == 0) {
                check(v == 0);
            } else {
                check(allowedValue(v));
                if (v >= 1 && v <= 7) {
                    check(v == static_cast<std::uint32_t>(field.piece + 1));
                    ++pieceCells;
                }
            }
        }
    }
    check(pieceCells == (pieceShown ? 4 : 0));
    check(field.piece >= 0 && field.piece < 7 && field.nextPiece >= 0 && field.nextPiece < 7);
    check(field.rotation >= 0 && field.rotation < 4 && field.pendingRotation == field.rotation);
    check(field.pendingDx == 0 && field.pendingDy == 0);
}

// Random play seldom fills a row. This fills the empty cells of one well row with locked cells,
// all but one column, as a long game would leave it; the piece and its shadow are not touched.
void addRubble(CPlayField& field, std::uint8_t rowByte, std::uint8_t holeByte) {
    const std::int32_t row = 21 - rowByte % 20;
    const std::int32_t hole = 1 + holeByte % 10;
    for (std::int32_t c = 1; c <= 10; ++c) {
        if (c != hole && field.grid[row][c] == 0) {
            field.grid[row][c] = CellSolid | static_cast<std::uint32_t>(1 + (rowByte >> 5) % 7);
        }
    }
}

struct CGame {
    std::int32_t lines = 0;
    std::int32_t quads = 0;
};

void checkCounters(const CPlayField& field, const CFuzzListener& listener, CGame& game) {
    check(field.lines >= game.lines && field.quads >= game.quads);
    check(field.lines - game.lines <= 4 && field.quads - game.quads <= 1);
    check(field.quads * 4 <= field.lines);
    check(listener.lines == field.lines && listener.quads == field.quads);
    game.lines = field.lines;
    game.quads = field.quads;
}

void newGame(CPlayField& field, CFuzzListener& listener, CGame& game) {
    field.reset();
    field.applyPending();
    game = CGame{};
    listener.gameOvers = 0;
    check(field.lines == 0 && field.quads == 0 && listener.lines == 0 && listener.quads == 0);
    checkWell(field, true);
}

// The end of a game as the game shows it: every row greyed from the bottom up, then a new game.
void finishGame(CPlayField& field, CFuzzListener& listener, CGame& game) {
    check(listener.gameOvers == 1);
    checkWell(field, false);
    for (std::int32_t k = 0; k < 20; ++k) {
        field.greyRow(k);
    }
    checkWell(field, false);
    for (std::int32_t r = 2; r <= 21; ++r) {
        for (std::int32_t c = 1; c <= 10; ++c) {
            const std::uint32_t v = field.grid[r][c];
            check((v & CellSolid) == 0 || v == (CellSolid | CellGreyColour));
        }
    }
    newGame(field, listener, game);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CByteStream bytes{data, size};
    CFuzzListener listener(bytes);
    CPlayField field;
    field.setListener(&listener);
    CGame game;
    newGame(field, listener, game);

    while (!bytes.empty()) {
        const std::uint8_t op = bytes.next();
        // A command reports the game's end; gravityTick reports any step, the end included.
        bool over = false;
        switch (op & 15) {
        case 9:
        case 10:
        case 11:
            check(field.gravityTick() || listener.gameOvers == 0);
            over = listener.gameOvers > 0;
            break;
        case 12:
            listener.drawnCells = 0;
            field.drawCells();
            check(listener.drawnCells == 200);
            field.drawNext();
            break;
        case 13: {
            const std::uint8_t rowByte = bytes.next();
            addRubble(field, rowByte, bytes.next());
            break;
        }
        case 14: {
            // Any command value the game could pass, in range or not.
            const auto raw = static_cast<std::int8_t>(bytes.next());
            over = field.command(static_cast<FieldCommand>(raw));
            if (!over) {
                field.applyPending();
            }
            break;
        }
        case 15:
            field.gravityInterval = 1 + (op >> 4) % 4; // the rule holds for any interval
            break;
        default:
            over = field.command(static_cast<FieldCommand>(op & 15));
            if (!over) {
                field.applyPending();
            }
            break;
        }
        check(listener.gameOvers == (over ? 1 : 0));
        checkCounters(field, listener, game);
        if (over) {
            finishGame(field, listener, game);
        } else {
            checkWell(field, true);
        }
    }
    return 0;
}
