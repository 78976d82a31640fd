#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/Glyph.h"
#include "platform/text/LogFont.h"
#include "platform/text/TextMetrics.h"

namespace platform {

// Renders the glyphs of one face at one size; each backend has its own.
class CGlyphRenderer {
public:
    virtual ~CGlyphRenderer() = default;
    virtual CGlyph render(unsigned char code) = 0;
};

// What a backend finds out when it makes a font.
struct CFontFace {
    LogFont description;
    std::string family;
    int emPixels = 0;
    TextMetrics metrics;
    std::unique_ptr<CGlyphRenderer> renderer;
};

// A font made from a logical font record: one face at one size, with its metrics and a cache of
// its rendered glyphs. Texts are byte strings in the ANSI code page.
//
// Metrics follow the face's OS/2 table: ascent and descent are usWinAscent and usWinDescent
// scaled to the em size and rounded, so that the cell height is the one the game's layout was
// made for. Widths are the sum of the characters' advances, without kerning. The FreeType
// backend hints and renders glyphs in one fixed mode (light, vertical-only hinting, 8-bit
// anti-aliasing), which keeps widths equal to the face's advances rounded to whole pixels; the
// Windows backend takes GDI's glyphs and advances.
//
// Fonts are used from one thread (the UI thread).
class CFont {
public:
    // The font, or null when no installed face serves the record's face name or the face
    // cannot be loaded at that size. Given by the backend of the system the program runs on.
    static std::unique_ptr<CFont> create(const LogFont& description);
    // Starts finding the face a later create of the record needs, while the program does the
    // rest of its start-up; backends with nothing to find ahead do nothing. Call it while the
    // process has a single thread, before any font is made.
    static void prepare(const LogFont& description);
    // Why no font could be made at all, in a few words for the player ("no installed font can be
    // loaded"); asked only once create has failed for every face tried.
    static std::string unavailableReason();

    explicit CFont(CFontFace face);
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    const LogFont& description() const { return face.description; }
    // The installed family that serves the face name, e.g. "Liberation Serif".
    const std::string& familyName() const { return face.family; }
    int emPixels() const { return face.emPixels; }
    const TextMetrics& metrics() const { return face.metrics; }

    TextExtent extent(std::string_view text) const;
    // The rendered glyph of one byte of text, made on first use and kept.
    const CGlyph& glyph(unsigned char code) const;

private:
    CFontFace face;
    mutable std::array<std::optional<CGlyph>, 256> glyphs;
};

} // namespace platform
