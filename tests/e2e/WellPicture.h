#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/XTools.h"

bool savePng(unsigned long window, const std::string& path);

// What kind of cell a look belongs to, by the colour rules of the well.
enum class CellKind { Empty, Falling, Locked, Shadow, DimFalling, DimLocked, Greyed };
const char* kindName(CellKind kind);

// The three display settings and whether the well is being greyed.
struct CLookSettings {
    int cellStyle = 0;
    int shadowMode = 0;
    int nextMode = 0;
    bool greying = false;
};

// One look a cell may have: a flat cell has light == dark == its outline.
struct CCellLook {
    CellKind kind = CellKind::Empty;
    int colour = 0;
    std::uint32_t fill = 0;
    std::uint32_t light = 0;
    std::uint32_t dark = 0;
    bool bevelled = false;
};

// Every look the colour rules allow under the settings, empty cells first.
std::vector<CCellLook> allowedLooks(const CLookSettings& settings);

// The colours a cell shows: its inside and its four edges.
struct CCellSeen {
    std::uint32_t fill = 0;
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t right = 0;
    std::uint32_t bottom = 0;
};

struct CWellCell {
    CCellSeen seen;
    std::optional<CCellLook> look;
};

// The picture of the client area decoded back into the ten by twenty cells.
struct CWell {
    int cellWidth = 0;
    int cellHeight = 0;
    std::array<CWellCell, 200> cells{};
    // One line for every cell whose colours no rule allows.
    std::vector<std::string> problems;

    const CWellCell& cell(int col, int row) const {
        return cells[static_cast<std::size_t>(row) * 10 + static_cast<std::size_t>(col)];
    }
    // The (column, row) of every cell of that kind, row by row.
    std::vector<std::pair<int, int>> cellsOf(CellKind kind) const;
    int count(CellKind kind) const { return static_cast<int>(cellsOf(kind).size()); }
    // The colour index shared by the cells of a kind, 0 when none or mixed.
    int colourOf(CellKind kind) const;
};

// Decodes the well. The top right cell carries the next-piece preview while a
// game is shown; with skipPreview it is left out of the check.
CWell readWell(const CPicture& picture, const CLookSettings& settings, bool skipPreview);

// The distinct colours inside the top right cell (the preview's place).
std::vector<std::uint32_t> previewColours(const CPicture& picture);

std::string rgbText(std::uint32_t colour);
constexpr std::uint32_t rgb(int r, int g, int b) {
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
           static_cast<std::uint32_t>(b);
}
