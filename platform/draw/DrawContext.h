#pragma once

#include <string_view>

#include "platform/draw/Brush.h"
#include "platform/draw/Colour.h"
#include "platform/draw/Pen.h"
#include "platform/draw/Surface.h"
#include "platform/text/Font.h"
#include "platform/text/TextMetrics.h"

namespace platform {

// How text treats the pixels between its glyphs.
enum class BackgroundMode : int {
    Transparent = 1, // only the glyphs are drawn
    Opaque = 2,      // the text's box is first filled with the background colour
};

// A drawing context: the current pen, brush, font, text colours and current point, and the
// surface drawn into. Drawing objects are selected by pointer and stay owned by the caller,
// who keeps them alive while they are selected; each select returns the object it replaces so
// that the caller can put it back. Selecting null changes nothing and returns null.
//
// A new context holds a black pen, a white brush, black text on an opaque white background,
// no font and no surface. Without a surface nothing is drawn; without a font texts are neither
// drawn nor measured (their extent is 0 x 0).
class CDrawContext {
public:
    CDrawContext();

    // Makes a surface the target and returns the previous one; null leaves no target.
    CSurface* selectSurface(CSurface* surface);
    CSurface* surface() const { return target; }

    const CPen* selectPen(const CPen* pen);
    const CBrush* selectBrush(const CBrush* brush);
    const CFont* selectFont(const CFont* font);

    // Each returns the previous value.
    ColourRef setTextColour(ColourRef colour);
    ColourRef setBackgroundColour(ColourRef colour);
    BackgroundMode setBackgroundMode(BackgroundMode mode);

    // Covers left <= x < right, top <= y < bottom: the one-pixel outline (columns left and
    // right - 1, rows top and bottom - 1) in the pen colour, the inside in the brush colour.
    // Swapped edges are put in order first; an empty span draws nothing.
    void rectangle(int left, int top, int right, int bottom);

    void moveTo(int x, int y);
    // A line in the pen colour from the current point to (x, y), its first pixel drawn and its
    // last one not; (x, y) becomes the current point.
    void lineTo(int x, int y);

    // The text in the text colour with its character cell's top-left corner at (x, y).
    void textOut(int x, int y, std::string_view text);
    TextExtent textExtent(std::string_view text) const;
    TextMetrics textMetrics() const;

private:
    CSurface* target = nullptr;
    const CPen* pen;
    const CBrush* brush;
    const CFont* font = nullptr;
    ColourRef textColour;
    ColourRef backgroundColour;
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    int currentX = 0;
    int currentY = 0;
};

} // namespace platform
