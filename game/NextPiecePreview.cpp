/*
 * Draws the small picture of the next piece in two steps. previewPlacement turns the cell size and
 * the shape's matrix into an origin and a square size, in pixels. paintNextPiece picks an outline
 * and a fill colour from the mode, then draws one rectangle for each occupied cell. No state is
 * kept between calls, so the caller passes the current cell size each time.
 */
#include "game/NextPiecePreview.h"

#include "game/CellColours.h"
#include "platform/draw/Brush.h"
#include "platform/draw/Pen.h"

using platform::ColourRef;
using platform::rgb;

namespace {

constexpr std::int32_t PreviewColumn = 9;
constexpr std::int32_t SquaresPerCell = 5;

constexpr float PreviewOutlineFactor = 0.7f;
constexpr float PreviewFillFactor = 0.55f;
constexpr ColourRef GreyPreviewOutline = rgb(112, 112, 112);
constexpr ColourRef GreyPreviewFill = rgb(64, 64, 64);

} // namespace

CPreviewPlacement previewPlacement(const CPieceShape& shape, std::int32_t cellWidth,
                                   std::int32_t cellHeight) {
    // Integer division drops the remainder: a 24-pixel cell still gets 4-pixel squares, and the
    // centring below shares out the pixels left over.
    const std::int32_t sw = cellWidth / SquaresPerCell;
    const std::int32_t sh = cellHeight / SquaresPerCell;
    // With 20 x 20 cells and a shape of 2 rows by 3 columns, squares are 4 x 4, x0 = 180 + (20 -
    // 12) / 2 = 184 and y0 = (20 - 8) / 2 = 6.
    return CPreviewPlacement{PreviewColumn * cellWidth + (cellWidth - shape.cols * sw) / 2,
                             (cellHeight - shape.rows * sh) / 2, sw, sh};
}

void paintNextPiece(platform::CDrawContext& dc, const CPieceShape& shape, std::int32_t colour,
                    std::int32_t nextMode, std::int32_t cellWidth, std::int32_t cellHeight) {
    if (nextMode == NextModeHidden) {
        return;
    }
    const CPreviewPlacement at = previewPlacement(shape, cellWidth, cellHeight);

    ColourRef outline = GreyPreviewOutline;
    ColourRef fill = GreyPreviewFill;
    if (nextMode == NextModeColour) {
        // A colour outside the table has no base colour; it shows black.
        const bool known = colour >= 0 && static_cast<std::size_t>(colour) < colourTable.size();
        // The test for a negative colour comes before the cast, which would turn it into a huge
        // index.
        const ColourRef base = known ? colourTable[static_cast<std::size_t>(colour)] : rgb(0, 0, 0);
        outline = scaleColour(base, PreviewOutlineFactor);
        fill = scaleColour(base, PreviewFillFactor);
    }

    const platform::CPen pen(outline);
    const platform::CBrush brush(fill);
    // The context is handed pointers to locals, so the earlier pen and brush must be selected
    // again before this function returns.
    const platform::CPen* previousPen = dc.selectPen(&pen);
    const platform::CBrush* previousBrush = dc.selectBrush(&brush);
    for (std::int32_t r = 0; r < shape.rows; ++r) {
        for (std::int32_t j = 0; j < shape.cols; ++j) {
            if (shape.cells[r * shape.cols + j] > 0) {
                // The right edge of column j is the left edge of column j + 1, so neighbouring
                // squares leave no gap.
                dc.rectangle(at.x0 + j * at.squareWidth, at.y0 + r * at.squareHeight,
                             at.x0 + (j + 1) * at.squareWidth, at.y0 + (r + 1) * at.squareHeight);
            }
        }
    }
    dc.selectPen(previousPen);
    dc.selectBrush(previousBrush);
}
