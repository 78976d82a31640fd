/*
 * Decodes a picture of the well back into cells by matching colours measured in the picture
 * against the list of looks the settings permit. allowedLooks builds that list from written-out
 * tables of component values; readWell reduces each cell to five colours and takes the first look
 * that equals them exactly. A cell that matches nothing keeps an empty look and normally adds a
 * line to problems. Callers should check that list first, because cellsOf, count and colourOf pass
 * over undecoded cells.
 */
#include "WellPicture.h"

#include "tests/support/XTools.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

// Success means that the file can be opened for reading once the capture command has run; the
// command's own result is not consulted. The single quotes keep a path with spaces together as one
// shell argument.
bool savePng(unsigned long window, const std::string& path) {
    runCommand("import -window " + std::to_string(window) + " '" + path + "'");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    std::fclose(f);
    return true;
}

const char* kindName(CellKind kind) {
    switch (kind) {
    case CellKind::Empty:
        return "empty";
    case CellKind::Falling:
        return "falling";
    case CellKind::Locked:
        return "locked";
    case CellKind::Shadow:
        return "shadow";
    case CellKind::DimFalling:
        return "dimmed falling";
    case CellKind::DimLocked:
        return "dimmed locked";
    case CellKind::Greyed:
        return "greyed";
    }
    // Reached by a value outside the enumerators. With no default case, a compiler that checks
    // enum coverage can point at a newly added kind.
    return "?";
}

// Red is not masked, so the text is right when the bits above the 24 colour bits are zero, as
// rgb() leaves them for components 0 to 255. For example, 0x202020 gives "RGB(32, 32, 32)".
std::string rgbText(std::uint32_t colour) {
    char text[32];
    std::snprintf(text, sizeof text, "RGB(%u, %u, %u)", colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF);
    return text;
}

namespace {

// The base colours of the colour indices 1 to 8.
constexpr std::array<std::array<int, 3>, 9> BaseColours{{
    {0, 0, 0},
    {240, 240, 240},
    {240, 96, 96},
    {96, 240, 96},
    {96, 96, 240},
    {96, 240, 240},
    {240, 96, 240},
    {240, 240, 96},
    {128, 128, 128},
}};

// The scaled components, as the rules tabulate them for each factor
// (in hundredths) and base component.
int scaled(int component, int factorPercent) {
    // Pairs outside the table make at() throw std::out_of_range. Component 128 belongs to colour
    // index 8 and has no entry under 80, 68, 58 and 70, so that index cannot be combined with
    // those factors.
    static const std::map<int, std::map<int, int>> table{
        {100, {{240, 240}, {96, 96}, {128, 128}}},
        {78, {{240, 187}, {96, 74}, {128, 99}}},
        {50, {{240, 120}, {96, 48}, {128, 64}}},
        {80, {{240, 192}, {96, 76}}},
        {68, {{240, 163}, {96, 65}}},
        {58, {{240, 139}, {96, 55}}},
        {55, {{240, 132}, {96, 52}, {128, 70}}},
        {40, {{240, 96}, {96, 38}, {128, 51}}},
        {70, {{240, 167}, {96, 67}}},
    };
    return table.at(factorPercent).at(component);
}

// The bevel's light and dark edge components for a fill component.
std::pair<int, int> bevelOf(int fill) {
    // Keyed by the component after scaling, so a new fill factor for a bevelled look needs its
    // results entered here as well, or at() throws. Sources can share an entry: 96 is a base
    // component at factor 100 and also 240 at factor 40.
    static const std::map<int, std::pair<int, int>> table{
        {240, {255, 192}}, {96, {115, 76}}, {128, {153, 102}}, {187, {224, 149}},
        {74, {88, 59}},    {99, {118, 79}}, {192, {230, 153}}, {76, {91, 60}},
        {139, {166, 111}}, {55, {66, 44}},  {38, {45, 30}},    {51, {61, 40}},
    };
    return table.at(fill);
}

// The index must be 1 to 8. Entry 0 consists of zeros, for which scaled has no value and throws.
std::uint32_t scaledColour(int index, int factorPercent) {
    const auto& base = BaseColours[static_cast<std::size_t>(index)];
    return rgb(scaled(base[0], factorPercent), scaled(base[1], factorPercent),
               scaled(base[2], factorPercent));
}

// outlinePercent matters only for a flat cell; a bevelled one derives both edge colours from its
// fill. Index 2 at 78 has the fill 187, 74, 74. Bevelled, its light edge is 224, 88, 88 and its
// dark edge 149, 59, 59; flat with an outline of 50, both are 120, 48, 48.
CCellLook lookOf(CellKind kind, int index, int fillPercent, int outlinePercent, bool bevelled) {
    CCellLook look;
    look.kind = kind;
    look.colour = index;
    look.fill = scaledColour(index, fillPercent);
    look.bevelled = bevelled;
    if (bevelled) {
        const auto& base = BaseColours[static_cast<std::size_t>(index)];
        const auto r = bevelOf(scaled(base[0], fillPercent));
        const auto g = bevelOf(scaled(base[1], fillPercent));
        const auto b = bevelOf(scaled(base[2], fillPercent));
        look.light = rgb(r.first, g.first, b.first);
        look.dark = rgb(r.second, g.second, b.second);
    } else {
        look.light = look.dark = scaledColour(index, outlinePercent);
    }
    return look;
}

// A few stray pixels do not change the result. The map is ordered and the comparison strict, so a
// tie goes to the numerically smallest colour; an empty sample gives 0.
std::uint32_t mostFrequent(const std::vector<std::uint32_t>& colours) {
    std::map<std::uint32_t, int> counts;
    for (std::uint32_t c : colours) {
        ++counts[c];
    }
    std::uint32_t best = 0;
    int bestCount = -1;
    for (const auto& [colour, n] : counts) {
        if (n > bestCount) {
            best = colour;
            bestCount = n;
        }
    }
    return best;
}

} // namespace

std::vector<CCellLook> allowedLooks(const CLookSettings& s) {
    std::vector<CCellLook> looks;
    CCellLook empty;
    empty.kind = CellKind::Empty;
    empty.fill = rgb(32, 32, 32);
    empty.light = empty.dark = rgb(48, 48, 48);
    looks.push_back(empty);

    const bool bevelled = s.cellStyle != 0;
    // Style 1 bevels the pieces but leaves the shadow flat.
    const bool shadowBevelled = s.cellStyle != 0 && s.cellStyle != 1;
    for (int c = 1; c <= 7; ++c) {
        // Greying replaces the bright looks instead of adding to them, so a piece cell still in
        // full colour during greying matches nothing in readWell.
        if (s.greying) {
            looks.push_back(lookOf(CellKind::DimFalling, c, 80, 68, bevelled));
            looks.push_back(lookOf(CellKind::DimLocked, c, 58, 40, bevelled));
        } else {
            looks.push_back(lookOf(CellKind::Falling, c, 100, 78, bevelled));
            looks.push_back(lookOf(CellKind::Locked, c, 78, 50, bevelled));
        }
        // In mode 0 the shadow takes the piece's colour and needs one look per index; the single
        // look with index 8 below serves the modes other than 0 and 2.
        if (s.shadowMode == 0) {
            looks.push_back(lookOf(CellKind::Shadow, c, 40, 55, shadowBevelled));
        }
    }
    if (s.shadowMode != 0 && s.shadowMode != 2) {
        looks.push_back(lookOf(CellKind::Shadow, 8, 40, 55, shadowBevelled));
    }
    // A shadow in mode 2 looks exactly like an empty cell.
    if (s.greying) {
        looks.push_back(lookOf(CellKind::Greyed, 8, 78, 50, bevelled));
    }
    return looks;
}

std::vector<std::pair<int, int>> CWell::cellsOf(CellKind kind) const {
    std::vector<std::pair<int, int>> found;
    for (int row = 0; row < 20; ++row) {
        for (int col = 0; col < 10; ++col) {
            const auto& look = cell(col, row).look;
            if (look && look->kind == kind) {
                found.emplace_back(col, row);
            }
        }
    }
    return found;
}

// 0 serves as "nothing found yet" and as the answer for mixed colours, which works because looks
// other than empty carry indices from 1 up. Cells of colours 3, 3 and 5 return 0 at the third.
// look can be dereferenced because cellsOf lists only cells that have one.
int CWell::colourOf(CellKind kind) const {
    int colour = 0;
    for (const auto& [col, row] : cellsOf(kind)) {
        const int c = cell(col, row).look->colour;
        if (colour != 0 && c != colour) {
            return 0;
        }
        colour = c;
    }
    return colour;
}

CWell readWell(const CPicture& picture, const CLookSettings& settings, bool skipPreview) {
    CWell well;
    well.cellWidth = picture.width / 10;
    well.cellHeight = picture.height / 20;
    const int cw = well.cellWidth;
    const int ch = well.cellHeight;
    // The margin left out at the ends of each edge, so that corner pixels, where two edges meet,
    // do not count. A cell of 24 by 24 gives 48 / 20 = 2: edges are sampled at offsets 2 to 21 and
    // the inside at 3 to 20.
    const int b = (cw + ch) / 20;
    const std::vector<CCellLook> looks = allowedLooks(settings);
    // Decoding goes on with the rounded-down cell size; the leftover pixels at the right and
    // bottom are not read.
    if (cw * 10 != picture.width || ch * 20 != picture.height) {
        well.problems.push_back("the client area " + std::to_string(picture.width) + " x " +
                                std::to_string(picture.height) + " is not whole cells");
    }
    for (int row = 0; row < 20; ++row) {
        for (int col = 0; col < 10; ++col) {
            const int x = col * cw;
            const int y = row * ch;
            std::vector<std::uint32_t> left, top, right, bottom, inside;
            for (int i = b; i < ch - b; ++i) {
                left.push_back(picture.at(x, y + i));
                right.push_back(picture.at(x + cw - 1, y + i));
            }
            for (int i = b; i < cw - b; ++i) {
                top.push_back(picture.at(x + i, y));
                bottom.push_back(picture.at(x + i, y + ch - 1));
            }
            for (int j = b + 1; j < ch - b - 1; ++j) {
                for (int i = b + 1; i < cw - b - 1; ++i) {
                    inside.push_back(picture.at(x + i, y + j));
                }
            }
            CWellCell& cell = well.cells[static_cast<std::size_t>(row) * 10 + static_cast<std::size_t>(col)];
            cell.seen = CCellSeen{mostFrequent(inside), mostFrequent(left), mostFrequent(top),
                                  mostFrequent(right), mostFrequent(bottom)};
            const CCellSeen& s = cell.seen;
            for (const CCellLook& look : looks) {
                // The comparison has no tolerance: one component off by one leaves the look unset.
                if (s.fill == look.fill && s.left == look.light && s.top == look.light &&
                    s.right == look.dark && s.bottom == look.dark) {
                    cell.look = look;
                    break;
                }
            }
            // skipPreview silences the report alone. The cell is still measured, and it gets a
            // look if its colours happen to match one.
            if (!cell.look && !(skipPreview && col == 9 && row == 0)) {
                well.problems.push_back("cell " + std::to_string(col) + "," + std::to_string(row) +
                                        ": fill " + rgbText(s.fill) + ", edges " + rgbText(s.left) + " " +
                                        rgbText(s.top) + " " + rgbText(s.right) + " " + rgbText(s.bottom));
            }
        }
    }
    return well;
}

// Covers the whole cell, its outline included, and returns the colours in order of first
// appearance, row by row.
std::vector<std::uint32_t> previewColours(const CPicture& picture) {
    const int cw = picture.width / 10;
    const int ch = picture.height / 20;
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < ch; ++y) {
        for (int x = 9 * cw; x < 10 * cw; ++x) {
            const std::uint32_t c = picture.at(x, y);
            if (std::find(colours.begin(), colours.end(), c) == colours.end()) {
                colours.push_back(c);
            }
        }
    }
    return colours;
}
