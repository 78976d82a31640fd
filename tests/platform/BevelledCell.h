#pragma once

#include "platform/draw/Brush.h"
#include "platform/draw/Colour.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/Pen.h"

// A cell drawn the way the game draws its well: with its own pens and brush, selected and put
// back around the drawing. Shared by the surface tests and the frame benchmark.
namespace surface_test {

struct CCellColours {
    platform::ColourRef fill;
    platform::ColourRef light;
    platform::ColourRef dark;
};

// The bevel width of a cell: (width + height) / 20.
constexpr int bevelWidth(int cellWidth, int cellHeight) {
    return (cellWidth + cellHeight) / 20;
}

// An inner block of the fill colour, then for each bevel ring i the light left and top edges
// and the dark right and bottom edges.
inline void drawBevelledCell(platform::CDrawContext& dc, int x, int y, int cw, int ch,
                             const CCellColours& colours) {
    const int b = bevelWidth(cw, ch);
    const platform::CPen fillPen(colours.fill);
    const platform::CBrush fillBrush(colours.fill);
    const platform::CPen* previousPen = dc.selectPen(&fillPen);
    const platform::CBrush* previousBrush = dc.selectBrush(&fillBrush);
    dc.rectangle(x + b, y + b, x + cw - b, y + ch - b);

    const platform::CPen lightPen(colours.light);
    const platform::CPen darkPen(colours.dark);
    for (int i = 0; i < b; ++i) {
        dc.selectPen(&lightPen);
        dc.moveTo(x + i, y + ch - i - 1);
        dc.lineTo(x + i, y + i);
        dc.lineTo(x + cw - i - 1, y + i);
        dc.selectPen(&darkPen);
        dc.moveTo(x + cw - i - 1, y + i);
        dc.lineTo(x + cw - i - 1, y + ch - i - 1);
        dc.lineTo(x + i, y + ch - i - 1);
    }
    dc.selectPen(previousPen);
    dc.selectBrush(previousBrush);
}

// A flat cell: outline and fill.
inline void drawFlatCell(platform::CDrawContext& dc, int x, int y, int cw, int ch,
                         platform::ColourRef outline, platform::ColourRef fill) {
    const platform::CPen pen(outline);
    const platform::CBrush brush(fill);
    const platform::CPen* previousPen = dc.selectPen(&pen);
    const platform::CBrush* previousBrush = dc.selectBrush(&brush);
    dc.rectangle(x, y, x + cw, y + ch);
    dc.selectPen(previousPen);
    dc.selectBrush(previousBrush);
}

} // namespace surface_test
