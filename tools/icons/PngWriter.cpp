/*
 * Repacks a picture's pixels into a byte buffer in red, green, blue, opacity order and hands it to
 * libpng's simplified write interface. An empty picture is refused before anything is written.
 */
#include "tools/icons/PngWriter.h"

#include <cstdint>
#include <png.h>
#include <vector>

bool writePng(const std::string& path, const platform::CSurface& picture, std::string& error) {
    if (picture.width() <= 0 || picture.height() <= 0) {
        error = "empty picture";
        return false;
    }
    // Rows are packed without padding, which is what the row stride of 0 in the write call stands
    // for.
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()) * 4);
    for (int y = 0; y < picture.height(); ++y) {
        // Stepping by the stride rather than the width skips any padding at the end of a source
        // row.
        const platform::Pixel* row = picture.pixels() + y * picture.stride();
        for (int x = 0; x < picture.width(); ++x) {
            const platform::Pixel p = row[x];
            rgba.push_back(static_cast<std::uint8_t>(p >> 16));
            rgba.push_back(static_cast<std::uint8_t>(p >> 8));
            rgba.push_back(static_cast<std::uint8_t>(p));
            rgba.push_back(static_cast<std::uint8_t>(p >> 24));
        }
    }

    png_image image{};
    // libpng refuses an image structure whose version isn't set.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width());
    image.height = static_cast<png_uint_32>(picture.height());
    image.format = PNG_FORMAT_RGBA;
    // The simplified interface reports failures in image.message and frees its own state.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
        error = image.message;
        return false;
    }
    return true;
}
