#include "game/WindowIcon.h"

#include <array>

#include "platform/window/WindowSystem.h"

using platform::CSurface;
using platform::Pixel;

namespace {

constexpr std::int32_t SmallIconMaxCaption = 14;

constexpr Pixel DarkGrey = IconOpaque | 0x505050u; // RGB(80, 80, 80)
constexpr Pixel MidGrey = IconOpaque | 0x909090u;  // RGB(144, 144, 144)
constexpr Pixel White = IconOpaque | 0xFFFFFFu;
constexpr Pixel Pink = IconOpaque | 0xFF80FFu;     // RGB(255, 128, 255)
constexpr Pixel Yellow = IconOpaque | 0xFFFF00u;   // RGB(255, 255, 0)
constexpr Pixel Lavender = IconOpaque | 0xC4C4FFu; // RGB(196, 196, 255)
constexpr Pixel Orange = IconOpaque | 0xFFAA00u;   // RGB(255, 170, 0)
constexpr Pixel Green = IconOpaque | 0x80FF00u;    // RGB(128, 255, 0)

// One picture on a square canvas. The square covers [squareFrom, squareTo) on both axes with
// its frame line one pixel inside its outline; the cells are cellSize squares whose top-left
// corners are given in pixels, each inside a dark grey ring that separates it from its
// neighbours. Rings are painted before any cell, so cells touching at a corner keep both corners.
struct CIconPicture {
    int size;
    int squareFrom;
    int squareTo;
    Pixel frameLine;
    int cellSize;
    struct CCell {
        int x;
        int y;
        Pixel colour;
    };
    std::array<CCell, 8> cells;
};

// The T stands upright (three cells in a column) with its stem pointing right; the stair runs
// diagonally down to the bottom-right corner. Both stick out of the square there, so only the
// top-right and bottom-left corners stay transparent.
// clang-format off
constexpr CIconPicture LargePicture{
    32, 2, 30, MidGrey, 4,
    {{{1, 1, Pink}, {1, 6, Pink}, {1, 11, Pink}, {6, 6, Pink},
      {12, 12, Yellow}, {17, 17, Lavender}, {22, 22, Orange}, {27, 27, Green}}}};

// The same reduced to 2 x 2 cells. The frame line is white here: a mid-grey line one pixel wide
// is lost against the dark grey at this size. The stair cells touch at their corners.
constexpr CIconPicture SmallPicture{
    14, 1, 13, White, 2,
    {{{0, 0, Pink}, {0, 3, Pink}, {0, 6, Pink}, {3, 3, Pink},
      {6, 6, Yellow}, {8, 8, Lavender}, {10, 10, Orange}, {12, 12, Green}}}};
// clang-format on

CSurface paint(const CIconPicture& picture) {
    CSurface image(picture.size, picture.size);
    image.fillRect(0, 0, picture.size, picture.size, IconTransparent);

    const int from = picture.squareFrom;
    const int to = picture.squareTo;
    image.fillRect(from, from, to, to, DarkGrey);
    image.fillRect(from + 1, from + 1, to - 1, from + 2, picture.frameLine); // top
    image.fillRect(from + 1, to - 2, to - 1, to - 1, picture.frameLine);     // bottom
    image.fillRect(from + 1, from + 1, from + 2, to - 1, picture.frameLine); // left
    image.fillRect(to - 2, from + 1, to - 1, to - 1, picture.frameLine);     // right

    const int n = picture.cellSize;
    for (const auto& cell : picture.cells) {
        image.fillRect(cell.x - 1, cell.y - 1, cell.x + n + 1, cell.y + n + 1, DarkGrey);
    }
    for (const auto& cell : picture.cells) {
        image.fillRect(cell.x, cell.y, cell.x + n, cell.y + n, cell.colour);
    }
    return image;
}

} // namespace

std::uint16_t windowIconResource(std::int32_t captionHeight, std::int32_t frameWidth) {
    return captionHeight - frameWidth <= SmallIconMaxCaption ? SmallIconResource : LargeIconResource;
}

CSurface makeIconImage(std::uint16_t resource) {
    if (resource == LargeIconResource) {
        return paint(LargePicture);
    }
    if (resource == SmallIconResource) {
        return paint(SmallPicture);
    }
    return CSurface();
}

bool registerWindowIcons() {
    platform::CWindowSystem& ws = platform::windowSystem();
    const bool large = ws.addIconResource(platform::ResourceName::fromNumber(LargeIconResource),
                                          makeIconImage(LargeIconResource));
    const bool small = ws.addIconResource(platform::ResourceName::fromNumber(SmallIconResource),
                                          makeIconImage(SmallIconResource));
    return large && small;
}
