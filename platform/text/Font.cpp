/*
 * Measures text from the advances of cached glyphs, so extent renders each byte value it meets for
 * the first time.
 */
#include "platform/text/Font.h"

#include <utility>

namespace platform {

CFont::CFont(CFontFace made) : face(std::move(made)) {}

TextExtent CFont::extent(std::string_view text) const {
    int width = 0;
    for (const char character : text) {
        width += glyph(static_cast<unsigned char>(character)).advance;
    }
    // Empty text is 0 wide but still one cell high.
    return {width, face.metrics.height};
}

const CGlyph& CFont::glyph(unsigned char code) const {
    auto& cached = glyphs[code];
    if (!cached) {
        cached = face.renderer->render(code);
    }
    return *cached;
}

} // namespace platform
