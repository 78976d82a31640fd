// One frame: the well cell by cell, the next-piece preview, the head-up texts and the debug
// overlay's texts, all into the drawing context the first frame brought.
#include "game/GameMain.h"

#include "diag/DebugOverlay.h"
#include "game/CellColours.h"
#include "game/CellPainter.h"
#include "game/HudText.h"
#include "game/NextPiecePreview.h"

void CGameMain::draw(CAppWindow* window, platform::CDrawContext* target) {
    if (!drawDC) {
        drawDC = target;
    }
    if (!drawDC) {
        return;
    }
    const platform::Size client = window ? window->getClientSize() : platform::Size{};
    const std::int32_t clientWidth = client.width;
    const bool bold = isHudBold(hudLogFont.height);

    paintBeyondWell(*drawDC, CPlayField::VisibleCols * cellWidth, CPlayField::VisibleRows * cellHeight,
                    client.width, client.height);

    // The well. The title screen and a paused game show only empty cells.
    const bool wellHidden = gameState == GameState::Title || gameState == GameState::Paused;
    if (wellHidden) {
        CFieldListener* cells = selfListener ? selfListener : this;
        for (std::int32_t row = 0; row < CPlayField::VisibleRows; ++row) {
            for (std::int32_t col = 0; col < CPlayField::VisibleCols; ++col) {
                cells->drawCell(col, row, 0, CellKind::Plain);
            }
        }
    } else {
        playField.drawCells();
        playField.drawNext();
    }

    // The centred text of the title screen and of a paused game.
    if (gameState == GameState::Title) {
        drawCentredText(*drawDC, hudFont.get(), TitleText, clientWidth, cellHeight, bold);
    } else if (gameState == GameState::Paused) {
        drawCentredText(*drawDC, hudFont.get(), PauseText, clientWidth, cellHeight, bold);
    }

    if (gameState != GameState::Title) {
        drawCounters(*drawDC, hudFont.get(), CCounters{lineCount, bestLines, quadCount, bestQuads},
                     counterOffsetX, secondLineY, bold);
    }

    // The overlay draws in the HUD font with the colours and background mode the texts above
    // left in the context.
    const platform::CFont* previousFont = drawDC->selectFont(hudFont.get());
    if (overlay && overlay->showStatus) {
        overlay->drawStatusLine(drawDC);
    }
    if (overlay && overlay->showInfo) {
        overlay->drawInfoLines(drawDC);
    }
    drawDC->selectFont(previousFont);
}

void CGameMain::drawCell(std::int32_t col, std::int32_t row, std::uint32_t colour, CellKind kind) {
    if (!drawDC) {
        return;
    }
    const CCellLook look = cellLook(colour, kind, shadowMode, cellStyle, gameState == GameState::Greying);
    paintCell(*drawDC, col * cellWidth, row * cellHeight, cellWidth, cellHeight, look);
}

void CGameMain::drawNextPiece(const CPieceShape* shape, std::int32_t colour) {
    if (!drawDC || !shape) {
        return;
    }
    paintNextPiece(*drawDC, *shape, colour, nextMode, cellWidth, cellHeight);
}
