#include "platform/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "platform/text/AnsiCodePage.h"
#include "platform/text/freetype/FontLocator.h"

namespace platform {

namespace {

// The em size for a record whose height is 0.
constexpr int DefaultCellHeight = 16;
// The one hinting mode every glyph is loaded and rendered with.
constexpr FT_Int32 GlyphLoadFlags = FT_LOAD_TARGET_LIGHT;
constexpr FT_Render_Mode GlyphRenderMode = FT_RENDER_MODE_LIGHT;
constexpr int LargestEmPixels = 0xFFFF;

struct CFaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FaceHandle = std::unique_ptr<FT_FaceRec_, CFaceCloser>;

struct CSizeCloser {
    void operator()(FT_Size size) const { FT_Done_Size(size); }
};
using SizeHandle = std::unique_ptr<FT_SizeRec_, CSizeCloser>;

// One FreeType library for the process and the faces opened in it. A face is opened once per
// file and kept: the game makes a new font at every resize step, and opening a face and
// preparing its hinting costs far more than a new size on a face that is open. Every font
// holds a share of the library, so the library and its faces outlive the last font whatever
// order static objects are destroyed in. Used from one thread at a time.
class CFreeTypeLibrary {
public:
    CFreeTypeLibrary() {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
        }
    }
    ~CFreeTypeLibrary() {
        faces.clear();
        if (library) {
            FT_Done_FreeType(library);
        }
    }
    CFreeTypeLibrary(const CFreeTypeLibrary&) = delete;
    CFreeTypeLibrary& operator=(const CFreeTypeLibrary&) = delete;

    // The open face of a file, or null if it cannot be loaded.
    FT_Face face(const CFontFile& file) {
        if (!library) {
            return nullptr;
        }
        const auto key = std::make_pair(file.path, file.index);
        if (const auto open = faces.find(key); open != faces.end()) {
            return open->second.get();
        }
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) {
            return nullptr;
        }
        return faces.emplace(key, FaceHandle(face)).first->second.get();
    }

    static std::shared_ptr<CFreeTypeLibrary> shared() {
        static const auto instance = std::make_shared<CFreeTypeLibrary>();
        return instance;
    }

private:
    FT_Library library = nullptr;
    std::map<std::pair<std::string, int>, FaceHandle> faces;
};

// Font units scaled to pixels, rounded to nearest, halves up.
int scaledRounded(long units, int emPixels, int unitsPerEm) {
    return static_cast<int>((units * emPixels + unitsPerEm / 2) / unitsPerEm);
}

struct CWinExtents {
    long ascent;
    long descent;
};

// The OS/2 table's clipping ascent and descent; a face without the table uses its
// ascender and descender instead.
CWinExtents winExtents(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF) {
        return {os2->usWinAscent, os2->usWinDescent};
    }
    return {face->ascender, -static_cast<long>(face->descender)};
}

// The OS/2 table's average character width; a face without it uses the advance of "x".
std::optional<long> averageWidthUnits(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) {
        return os2->xAvgCharWidth;
    }
    return std::nullopt;
}

// A negative height is the em itself; a positive one is the cell height, which the em
// relates to as the face's units per em to its ascent + descent. The em is rounded down so
// that the cell does not grow beyond the height asked for.
int emPixelsFor(int height, FT_Face face, const CWinExtents& extents) {
    if (height < 0) {
        return height == std::numeric_limits<int>::min() ? LargestEmPixels + 1 : -height;
    }
    const long cell = height > 0 ? height : DefaultCellHeight;
    const long cellUnits = extents.ascent + extents.descent;
    if (cellUnits <= 0) {
        return static_cast<int>(cell);
    }
    const long em = cell * face->units_per_EM / cellUnits;
    return static_cast<int>(std::max(1L, em));
}

CGlyph renderGlyph(FT_Face face, unsigned char code) {
    CGlyph glyph;
    const FT_UInt index = FT_Get_Char_Index(face, ansiToUnicode(code));
    if (FT_Load_Glyph(face, index, GlyphLoadFlags) != 0) {
        return glyph;
    }
    const FT_GlyphSlot slot = face->glyph;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, GlyphRenderMode) != 0) {
        return glyph;
    }

    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) {
        return glyph;
    }
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    for (int row = 0; row < glyph.rows; ++row) {
        std::memcpy(glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width,
                    bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, glyph.width);
    }
    return glyph;
}

} // namespace

namespace {

// One font's size on a face shared with the other fonts of the same file; the size is made
// current before each glyph is loaded.
class CFreeTypeGlyphs : public CGlyphRenderer {
public:
    CFreeTypeGlyphs(std::shared_ptr<CFreeTypeLibrary> library, FT_Face face, SizeHandle size)
        : library(std::move(library)), face(face), size(std::move(size)) {}

    CGlyph render(unsigned char code) override {
        FT_Activate_Size(size.get());
        return renderGlyph(face, code);
    }

private:
    std::shared_ptr<CFreeTypeLibrary> library; // keeps the face alive
    FT_Face face;
    SizeHandle size;
};

} // namespace

void CFont::prepare(const LogFont& description) {
    prepareFontLookup(description.faceName, description.weight, description.italic != 0);
}

std::string CFont::unavailableReason() {
    const std::string problem = fontLookupProblem();
    return problem.empty() ? "no installed font can be loaded" : problem;
}

std::unique_ptr<CFont> CFont::create(const LogFont& description) {
    const auto file = locateFont(description.faceName, description.weight, description.italic != 0);
    if (!file) {
        return nullptr;
    }

    auto library = CFreeTypeLibrary::shared();
    FT_Face face = library->face(*file);
    if (!face || !FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        return nullptr;
    }
    FT_Size rawSize = nullptr;
    if (FT_New_Size(face, &rawSize) != 0) {
        return nullptr;
    }
    SizeHandle size(rawSize);
    if (FT_Activate_Size(rawSize) != 0) {
        return nullptr;
    }

    CFontFace made;
    const CWinExtents extents = winExtents(face);
    made.emPixels = emPixelsFor(description.height, face, extents);
    if (made.emPixels > LargestEmPixels || FT_Set_Pixel_Sizes(face, 0, made.emPixels) != 0) {
        return nullptr;
    }

    made.description = description;
    made.family = file->family;
    made.metrics.ascent = scaledRounded(extents.ascent, made.emPixels, face->units_per_EM);
    made.metrics.descent = scaledRounded(extents.descent, made.emPixels, face->units_per_EM);
    made.metrics.height = made.metrics.ascent + made.metrics.descent;
    made.renderer = std::make_unique<CFreeTypeGlyphs>(std::move(library), face, std::move(size));
    // Without the face's own average width, the width of "x" stands for it.
    const std::optional<long> averageUnits = averageWidthUnits(face);
    made.metrics.aveCharWidth = averageUnits ? scaledRounded(*averageUnits, made.emPixels, face->units_per_EM)
                                             : made.renderer->render('x').advance;
    return std::make_unique<CFont>(std::move(made));
}

} // namespace platform
