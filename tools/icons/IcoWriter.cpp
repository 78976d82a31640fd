/*
 * Builds the whole icon in one in-memory string, front to back: file header, directory entry,
 * bitmap header, colour rows, mask rows. Nothing is patched afterwards, so the sizes are computed
 * first and must match what the two row loops append.
 */
#include "tools/icons/IcoWriter.h"

#include <cstdint>

namespace {

// Low byte first whatever the host's byte order; put32 builds on this, so 0x11223344 comes out as
// 44 33 22 11.
void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

constexpr std::uint32_t FileHeaderSize = 6;
constexpr std::uint32_t EntrySize = 16;
constexpr std::uint32_t BitmapHeaderSize = 40;

} // namespace

std::string icoFileBytes(const platform::CSurface& picture) {
    const auto width = static_cast<std::uint32_t>(picture.width());
    const auto height = static_cast<std::uint32_t>(picture.height());
    // A width of 48 gives (79 / 32) * 4 = 8 bytes a row, 6 of them used.
    const std::uint32_t maskStride = ((width + 31) / 32) * 4; // mask rows padded to 32 bits
    const std::uint32_t imageSize = BitmapHeaderSize + width * height * 4 + maskStride * height;

    std::string out;
    put16(out, 0); // reserved
    put16(out, 1); // an icon, not a cursor
    put16(out, 1); // one picture
    // The directory entry; 256 pixels is written as 0.
    out += static_cast<char>(width >= 256 ? 0 : width);
    out += static_cast<char>(height >= 256 ? 0 : height);
    out += '\0'; // no palette
    out += '\0';
    put16(out, 1);  // planes
    put16(out, 32); // bits per pixel
    put32(out, imageSize);
    // The picture's offset from the file's start, 6 + 16 = 22, right after this single entry.
    put32(out, FileHeaderSize + EntrySize);

    // The picture: a bitmap header whose height counts colour and mask together.
    put32(out, BitmapHeaderSize);
    put32(out, width);
    put32(out, height * 2);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0); // no compression
    put32(out, width * height * 4 + maskStride * height);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // Testing before the decrement lets the unsigned row reach 0 and stop.
    for (std::uint32_t row = height; row-- > 0;) {
        for (std::uint32_t column = 0; column < width; ++column) {
            const platform::Pixel pixel = picture.pixels()[row * picture.stride() + column];
            // Any non-zero opacity becomes fully opaque; zero opacity also clears the colour.
            put32(out, (pixel >> 24) != 0 ? (pixel | 0xFF000000u) : 0);
        }
    }
    for (std::uint32_t row = height; row-- > 0;) {
        std::string mask(maskStride, '\0');
        for (std::uint32_t column = 0; column < width; ++column) {
            if ((picture.pixels()[row * picture.stride() + column] >> 24) == 0) {
                // The leftmost pixel is the highest bit: column 10 sets 0x20 in byte 1.
                mask[column / 8] = static_cast<char>(mask[column / 8] | (0x80 >> (column % 8)));
            }
        }
        out += mask;
    }
    return out;
}
