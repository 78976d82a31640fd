#include "game/CellPainter.h"

#include <algorithm>

#include "platform/draw/Brush.h"
#include "platform/draw/Pen.h"

using platform::CBrush;
using platform::CDrawContext;
using platform::ColourRef;
using platform::CPen;

void paintFlatCell(CDrawContext& dc, std::int32_t x, std::int32_t y, std::int32_t cw, std::int32_t ch,
                   ColourRef outline, ColourRef fill) {
    const CPen pen(outline);
    const CBrush brush(fill);
    const CPen* previousPen = dc.selectPen(&pen);
    const CBrush* previousBrush = dc.selectBrush(&brush);
    dc.rectangle(x, y, x + cw, y + ch);
    dc.selectPen(previousPen);
    dc.selectBrush(previousBrush);
}

void paintBeyondWell(CDrawContext& dc, std::int32_t wellWidth, std::int32_t wellHeight,
                     std::int32_t clientWidth, std::int32_t clientHeight) {
    const CPen pen(EmptyFill);
    const CBrush brush(EmptyFill);
    const CPen* previousPen = dc.selectPen(&pen);
    const CBrush* previousBrush = dc.selectBrush(&brush);
    if (clientWidth > wellWidth) {
        dc.rectangle(wellWidth, 0, clientWidth, clientHeight);
    }
    if (clientHeight > wellHeight) {
        dc.rectangle(0, wellHeight, std::min(wellWidth, clientWidth), clientHeight);
    }
    dc.selectPen(previousPen);
    dc.selectBrush(previousBrush);
}

void paintBevelledCell(CDrawContext& dc, std::int32_t x, std::int32_t y, std::int32_t cw, std::int32_t ch,
                       ColourRef fill) {
    const std::int32_t b = bevelWidth(cw, ch);

    // The inner block, outline and inside both of the fill colour.
    const CPen fillPen(fill);
    const CBrush fillBrush(fill);
    const CPen* previousPen = dc.selectPen(&fillPen);
    const CBrush* previousBrush = dc.selectBrush(&fillBrush);
    dc.rectangle(x + b, y + b, x + cw - b, y + ch - b);

    // Ring i, from the outside in: light up the left edge and along the top, then dark down
    // the right edge and back along the bottom. Lines leave out their end pixel, so the light
    // part owns the top-left and bottom-left corners and the dark part the other two.
    const CPen lightPen(bevelLight(fill));
    const CPen darkPen(bevelDark(fill));
    for (std::int32_t i = 0; i < b; ++i) {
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

void paintCell(CDrawContext& dc, std::int32_t x, std::int32_t y, std::int32_t cw, std::int32_t ch,
               const CCellLook& look) {
    if (look.bevelled) {
        paintBevelledCell(dc, x, y, cw, ch, look.fill);
    } else {
        paintFlatCell(dc, x, y, cw, ch, look.outline, look.fill);
    }
}
