#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingFieldListener.h"
#include "engine/PlayField.h"

// Piece indices as the tests name them.
enum TestPiece : std::int32_t { PieceO = 0, PieceZ, PieceS, PieceL, PieceJ, PieceT, PieceI };

// A reset playfield whose first falling and next pieces are chosen by the test.
class CFieldTest : public ::testing::Test {
protected:
    CPlayField field;
    CRecordingFieldListener listener;

    CFieldTest() { field.setListener(&listener); }

    // Resets with the given falling and next pieces and forgets the calls so far; the piece is
    // not in the grid yet, so the test can arrange the well before showing it.
    void resetWith(std::int32_t first, std::int32_t next = PieceO) {
        listener.randomValues = {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(next)};
        field.reset();
        listener.log.clear();
    }

    // Resets and shows the falling piece, as the game starts a game.
    void start(std::int32_t first, std::int32_t next = PieceO) {
        resetWith(first, next);
        field.applyPending();
    }

    // A command followed by applyPending, as the game issues it.
    bool play(FieldCommand c) {
        const bool over = field.command(c);
        if (!over) {
            field.applyPending();
        }
        return over;
    }

    // Grid row r, columns 1 to 10: '.' empty, '#' solid, 'p' falling piece, 's' shadow.
    std::string rowPicture(std::int32_t r) const {
        std::string s;
        for (std::int32_t c = 1; c <= 10; ++c) {
            const std::uint32_t v = field.grid[r][c];
            s += v == 0 ? '.' : (v & CellSolid) != 0 ? '#' : (v & CellShadow) != 0 ? 's' : 'p';
        }
        return s;
    }

    // Grid rows from..to, one picture each.
    std::vector<std::string> rows(std::int32_t from, std::int32_t to) const {
        std::vector<std::string> out;
        for (std::int32_t r = from; r <= to; ++r) {
            out.push_back(rowPicture(r));
        }
        return out;
    }

    // Sets grid row r from a picture: '#' becomes a locked cell of colour 1, anything else empty.
    void setRow(std::int32_t r, const std::string& picture) {
        for (std::int32_t c = 1; c <= 10; ++c) {
            field.grid[r][c] = picture[static_cast<std::size_t>(c - 1)] == '#' ? (CellSolid | 1) : 0;
        }
    }

    std::int32_t countCells(std::uint32_t value) const {
        std::int32_t n = 0;
        for (const auto& row : field.grid) {
            for (const std::uint32_t v : row) {
                n += v == value ? 1 : 0;
            }
        }
        return n;
    }
};
