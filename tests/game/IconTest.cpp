/*
 * Checks the two window icons: which resource number is picked for a given caption and frame size,
 * what the pictures hold pixel by pixel, and that loading by number works once the icons are
 * registered. Both picture tests pass their surface to checkPicture, which sorts the pixels by
 * colour with coloursOf and compares the counts, bounding boxes and centres. The shapes are
 * therefore tested by their relative places, so one set of checks serves both the 32-pixel and the
 * 14-pixel picture.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/WindowIcon.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "platform/window/WindowSystem.h"

namespace {

using platform::CSurface;
using platform::Pixel;

// Every drawn colour carries full alpha; the only other value accepted in a picture is 0, a
// transparent pixel.
constexpr Pixel Opaque = 0xFF000000u;
constexpr Pixel DarkGrey = Opaque | 0x505050u;
constexpr Pixel MidGrey = Opaque | 0x909090u;
constexpr Pixel White = Opaque | 0xFFFFFFu;
constexpr Pixel Pink = Opaque | 0xFF80FFu;
constexpr Pixel Yellow = Opaque | 0xFFFF00u;
constexpr Pixel Lavender = Opaque | 0xC4C4FFu;
constexpr Pixel Orange = Opaque | 0xFFAA00u;
constexpr Pixel Green = Opaque | 0x80FF00u;

Pixel at(const CSurface& image, int x, int y) {
    // The stride counts pixels, not bytes, and must be used instead of the width, as a row may be
    // longer than what it shows.
    return image.pixels()[y * image.stride() + x];
}

TEST(IconTest, CaptionOfFourteenPixelsAboveTheFrameChoosesTheSmallIcon) {
    struct CCase {
        std::int32_t caption;
        std::int32_t frame;
        std::uint16_t icon;
    };
    // The difference decides: 18 - 4 = 14 still gives 108, 19 - 4 = 15 gives 102. The last case,
    // 10 - 20 = -10, must give 108, so the subtraction has to be signed.
    const CCase cases[] = {
        {18, 4, 108}, {19, 4, 102}, {14, 0, 108}, {15, 0, 102}, {0, 0, 108}, {30, 3, 102}, {10, 20, 108},
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(windowIconResource(c.caption, c.frame), c.icon) << c.caption << " - " << c.frame;
    }
}

struct CColourBox {
    int count = 0;
    // Inverted start values, so that the first pixel sets all four edges; 1000 only has to exceed
    // the size of the pictures.
    int left = 1000, top = 1000, right = -1, bottom = -1;
    double sumX = 0, sumY = 0;
    // Needs a count above 0, which holds for each box from coloursOf, since a box is created only
    // when its first pixel is met.
    double centreX() const { return sumX / count; }
    double centreY() const { return sumY / count; }
};

std::map<Pixel, CColourBox> coloursOf(const CSurface& image) {
    std::map<Pixel, CColourBox> boxes;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            CColourBox& box = boxes[at(image, x, y)];
            ++box.count;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
            box.sumX += x;
            box.sumY += y;
        }
    }
    return boxes;
}

// What both pictures show, whatever their size: the palette, transparent corners at the top
// right and bottom left only, the T at the top left standing with its stem to the right, and
// the stair running down to the bottom right.
void checkPicture(const CSurface& image, int size, std::set<Pixel> palette) {
    ASSERT_EQ(image.width(), size);
    ASSERT_EQ(image.height(), size);
    const auto boxes = coloursOf(image);
    std::set<Pixel> used;
    for (const auto& [colour, box] : boxes) {
        used.insert(colour);
    }
    // The set is taken by value, so the transparent 0 can be added here and callers list the
    // opaque colours only. The comparison works both ways: a missing colour fails as much as an
    // extra one.
    palette.insert(0);
    EXPECT_EQ(used, palette);
    EXPECT_LE(used.size(), 16u) << "a 16-colour picture";
    for (const auto& [colour, box] : boxes) {
        EXPECT_TRUE(colour == 0 || (colour >> 24) == 0xFF) << std::hex << colour;
    }

    EXPECT_EQ(at(image, size - 1, 0), 0u);
    EXPECT_EQ(at(image, 0, size - 1), 0u);
    EXPECT_NE(at(image, 0, 0), 0u);
    EXPECT_NE(at(image, size - 1, size - 1), 0u);
    // The sample point scales with the picture: (23, 9) at 32 pixels, (9, 4) at 14.
    EXPECT_EQ(at(image, size * 3 / 4 - 1, size / 4 + 1), DarkGrey) << "the square's inside";

    // The T: three cells high, two wide, in the top-left quarter; its right column holds only
    // the stem, in the middle third.
    const CColourBox& t = boxes.at(Pink);
    EXPECT_LT(t.right, size / 2);
    EXPECT_LT(t.bottom, size / 2 + 2);
    // For a box from row 4 to row 12 the cell height is 9 / 3 = 3, and the stem may only lie in
    // rows 7 to 9.
    const int cellHeight = (t.bottom - t.top + 1) / 3;
    int stemPixels = 0;
    for (int y = t.top; y <= t.bottom; ++y) {
        if (at(image, t.right, y) != Pink) {
            continue;
        }
        ++stemPixels;
        EXPECT_GE(y, t.top + cellHeight) << "stem row " << y;
        EXPECT_LE(y, t.bottom - cellHeight) << "stem row " << y;
    }
    EXPECT_GT(stemPixels, 0);
    EXPECT_EQ(at(image, t.left, t.top), Pink);
    EXPECT_EQ(at(image, t.left, (t.top + t.bottom) / 2), Pink);
    EXPECT_EQ(at(image, t.left, t.bottom), Pink);

    // The stair: one cell of each colour, each further right and further down.
    const Pixel stair[] = {Yellow, Lavender, Orange, Green};
    for (int k = 1; k < 4; ++k) {
        EXPECT_GT(boxes.at(stair[k]).centreX(), boxes.at(stair[k - 1]).centreX());
        EXPECT_GT(boxes.at(stair[k]).centreY(), boxes.at(stair[k - 1]).centreY());
        EXPECT_EQ(boxes.at(stair[k]).count, boxes.at(stair[0]).count);
    }
    EXPECT_GT(boxes.at(Yellow).left, t.right) << "the stair lies right of the T";
    // One pixel of slack: at 32 pixels the last green column may be 30 or 31.
    EXPECT_GE(boxes.at(Green).right, size - 2);
    EXPECT_GE(boxes.at(Green).bottom, size - 2);
}

TEST(IconTest, LargeIconIsTheThirtyTwoPixelPicture) {
    const CSurface image = makeIconImage(102);
    checkPicture(image, 32, {DarkGrey, MidGrey, Pink, Yellow, Lavender, Orange, Green});
    // The frame line runs one pixel inside the square's outline on all four sides.
    const auto boxes = coloursOf(image);
    const CColourBox& frame = boxes.at(MidGrey);
    EXPECT_EQ(frame.left, 3);
    EXPECT_EQ(frame.top, 3);
    EXPECT_EQ(frame.right, 28);
    EXPECT_EQ(frame.bottom, 28);
    // The box gives only the extent of the frame line; these samples in row 20 show the order from
    // outside to inside.
    EXPECT_EQ(at(image, 2, 20), DarkGrey);
    EXPECT_EQ(at(image, 3, 20), MidGrey);
    EXPECT_EQ(at(image, 1, 20), 0u);
}

TEST(IconTest, SmallIconIsTheReducedPictureWithWhite) {
    // White takes the place of MidGrey, which must not occur here at all.
    checkPicture(makeIconImage(108), 14, {DarkGrey, White, Pink, Yellow, Lavender, Orange, Green});
}

TEST(IconTest, UnknownResourceHasNoPicture) {
    EXPECT_EQ(makeIconImage(105).width(), 0);
}

TEST(IconTest, RegisteredIconsAreFoundByTheirNumbers) {
    platform::headless::CHeadlessWindowSystem ws;
    // registerWindowIcons is given no window system, so this one has to be made current before the
    // call.
    platform::CWindowSystemScope scope(ws);
    // Null before registration shows that the later finds are due to registerWindowIcons.
    EXPECT_EQ(ws.loadIcon(nullptr, platform::ResourceName::fromNumber(102)), nullptr);
    ASSERT_TRUE(registerWindowIcons());
    EXPECT_NE(ws.loadIcon(nullptr, platform::ResourceName::fromNumber(102)), nullptr);
    EXPECT_NE(ws.loadIcon(nullptr, platform::ResourceName::fromNumber(108)), nullptr);
}

} // namespace
