#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/text/Glyph.h"
#include "platform/text/LogFont.h"
#include "platform/text/TextMetrics.h"

namespace platform {

// A font made from a logical font record: one face at one size, with its metrics and a cache of
// its rendered glyphs. Texts are byte strings in the ANSI code page.
//
// Metrics follow the face's OS/2 table: ascent and descent are usWinAscent and usWinDescent
// scaled to the em size and rounded, so that the cell height is the one the game's layout was
// made for. Widths are the sum of the characters' hinted advances, without kerning. Glyphs are
// hinted and rendered in one fixed mode (light, vertical-only hinting, 8-bit anti-aliasing),
// which keeps widths equal to the face's advances rounded to whole pixels.
//
// Fonts of one face share its FreeType face, so all fonts are used from one thread (the UI
// thread).
class CFont {
public:
    // The font, or null when no installed face serves the record's face name or the face
    // cannot be loaded at that size.
    static std::unique_ptr<CFont> create(const LogFont& description);

    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    const LogFont& description() const;
    // The installed family that serves the face name, e.g. "Liberation Serif".
    const std::string& familyName() const;
    int emPixels() const;
    const TextMetrics& metrics() const;

    TextExtent extent(std::string_view text) const;
    // The rendered glyph of one byte of text, made on first use and kept.
    const Glyph& glyph(unsigned char code) const;

private:
    struct Impl;
    explicit CFont(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl;
};

} // namespace platform
