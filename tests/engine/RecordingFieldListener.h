/*
 * Records what the field tells its listener, so that tests can compare the calls and their order
 * with a list of strings. Calls become text with their arguments, drawn cells become structs, and
 * scripted random numbers are taken from the front of a queue.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/FieldListener.h"
#include "engine/PieceTable.h"

// A listener that answers random() from a script (0 once it runs out) and logs every call except
// drawCell, whose calls are kept apart because there are 200 of them per frame.
class CRecordingFieldListener : public CFieldListener {
public:
    struct CDrawnCell {
        std::int32_t col;
        std::int32_t row;
        std::uint32_t colour;
        CellKind kind;
    };

    std::deque<std::uint32_t> randomValues;
    std::vector<std::string> log;
    std::vector<CDrawnCell> drawnCells;
    // Not owned. Tests compare it with addresses in pieceTable, so it is the identity of the shape
    // that counts.
    const CPieceShape* lastShape = nullptr;

    std::uint32_t random(std::uint32_t n) override {
        log.push_back("random(" + std::to_string(n) + ")");
        if (randomValues.empty()) {
            return 0;
        }
        // The scripted value is returned as it is, without reducing it to the range n; a test must
        // script values that fit the request.
        const std::uint32_t v = randomValues.front();
        randomValues.pop_front();
        return v;
    }
    void onCounters(std::int32_t lines, std::int32_t quads) override {
        log.push_back("onCounters(" + std::to_string(lines) + "," + std::to_string(quads) + ")");
    }
    void onRowsCleared(std::uint32_t packedRows) override {
        log.push_back("onRowsCleared(" + std::to_string(packedRows) + ")");
    }
    void drawCell(std::int32_t col, std::int32_t row, std::uint32_t colour, CellKind kind) override {
        drawnCells.push_back({col, row, colour, kind});
    }
    void drawNextPiece(const CPieceShape* shape, std::int32_t colour) override {
        lastShape = shape;
        log.push_back("drawNextPiece(" + std::to_string(colour) + ")");
    }
    void onGameOver() override { log.push_back("onGameOver"); }

    // Matches whole entries, arguments included: "onCounters" alone does not match
    // "onCounters(2,0)".
    std::int32_t count(const std::string& entry) const {
        std::int32_t n = 0;
        for (const std::string& e : log) {
            n += e == entry ? 1 : 0;
        }
        return n;
    }
};
