// Text through GDI: the font the logical font record asks for, made by the system's font
// mapper, so that the requested face is the real one where it is installed. Glyphs come from
// the system as 65-level coverage bitmaps and are drawn by our own drawing context, so the
// surface's text operations keep their contract on every system.
#include "platform/text/Font.h"

#include <windows.h>

#include <utility>

namespace platform {

namespace {

constexpr int GrayLevels = 64; // GGO_GRAY8_BITMAP gives coverage 0..64

// A memory device context with the font selected, kept for the font's life.
class CGdiGlyphs : public CGlyphRenderer {
public:
    CGdiGlyphs(HDC dc, HFONT font, HGDIOBJ previous) : dc(dc), font(font), previous(previous) {}
    ~CGdiGlyphs() override {
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
    }
    CGdiGlyphs(const CGdiGlyphs&) = delete;
    CGdiGlyphs& operator=(const CGdiGlyphs&) = delete;

    CGlyph render(unsigned char code) override {
        CGlyph glyph;
        const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        GLYPHMETRICS metrics{};
        const DWORD size = GetGlyphOutlineA(dc, code, GGO_GRAY8_BITMAP, &metrics, 0, nullptr, &identity);
        if (size == GDI_ERROR) {
            // No outline at all (a bitmap font, say): the advance alone.
            SIZE extent{};
            const char text = static_cast<char>(code);
            if (GetTextExtentPoint32A(dc, &text, 1, &extent) != 0) {
                glyph.advance = extent.cx;
            }
            return glyph;
        }
        glyph.advance = metrics.gmCellIncX;
        if (size == 0) {
            return glyph; // a blank such as the space
        }
        std::vector<BYTE> bits(size);
        if (GetGlyphOutlineA(dc, code, GGO_GRAY8_BITMAP, &metrics, size, bits.data(), &identity) ==
            GDI_ERROR) {
            return glyph;
        }
        glyph.left = metrics.gmptGlyphOrigin.x;
        glyph.top = metrics.gmptGlyphOrigin.y;
        glyph.width = static_cast<int>(metrics.gmBlackBoxX);
        glyph.rows = static_cast<int>(metrics.gmBlackBoxY);
        const int pitch = (glyph.width + 3) & ~3; // rows are padded to 32 bits
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
        for (int row = 0; row < glyph.rows; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                const int level = bits[static_cast<std::size_t>(row) * pitch + column];
                glyph.coverage[static_cast<std::size_t>(row) * glyph.width + column] =
                    static_cast<std::uint8_t>((level * 255 + GrayLevels / 2) / GrayLevels);
            }
        }
        return glyph;
    }

private:
    HDC dc;
    HFONT font;
    HGDIOBJ previous;
};

} // namespace

// GDI finds faces itself when a font is made.
void CFont::prepare(const LogFont& /*description*/) {}

std::string CFont::unavailableReason() {
    return "no installed font can be loaded";
}

std::unique_ptr<CFont> CFont::create(const LogFont& description) {
    LOGFONTA request{};
    request.lfHeight = description.height;
    request.lfWidth = description.width;
    request.lfEscapement = description.escapement;
    request.lfOrientation = description.orientation;
    request.lfWeight = description.weight;
    request.lfItalic = description.italic;
    request.lfUnderline = description.underline;
    request.lfStrikeOut = description.strikeOut;
    request.lfCharSet = description.charSet;
    request.lfOutPrecision = description.outPrecision;
    request.lfClipPrecision = description.clipPrecision;
    request.lfQuality = ANTIALIASED_QUALITY;
    request.lfPitchAndFamily = description.pitchAndFamily;
    lstrcpynA(request.lfFaceName, description.faceName.c_str(), LF_FACESIZE);

    HFONT font = CreateFontIndirectA(&request);
    if (font == nullptr) {
        return nullptr;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) {
        DeleteObject(font);
        return nullptr;
    }
    HGDIOBJ previous = SelectObject(dc, font);
    auto glyphs = std::make_unique<CGdiGlyphs>(dc, font, previous);

    // The mapper always finds some face; accept only the one asked for (or, with no name, the
    // default), as the other backends do.
    char family[LF_FACESIZE] = {};
    GetTextFaceA(dc, LF_FACESIZE, family);
    if (!description.faceName.empty() && lstrcmpiA(family, description.faceName.c_str()) != 0) {
        return nullptr;
    }
    TEXTMETRICA metrics{};
    if (GetTextMetricsA(dc, &metrics) == 0) {
        return nullptr;
    }

    CFontFace made;
    made.description = description;
    made.family = family;
    // A negative height asks for that em; otherwise the em is the cell less its internal leading.
    made.emPixels =
        description.height < 0 ? -description.height : metrics.tmHeight - metrics.tmInternalLeading;
    made.metrics.ascent = metrics.tmAscent;
    made.metrics.descent = metrics.tmDescent;
    made.metrics.height = metrics.tmAscent + metrics.tmDescent;
    made.metrics.aveCharWidth = metrics.tmAveCharWidth;
    made.renderer = std::move(glyphs);
    return std::make_unique<CFont>(std::move(made));
}

} // namespace platform
