// The back buffer and painting: the listener draws only into the back buffer,
// which is copied to the window in one block.
#include "shell/AppWindow.h"

#include "platform/os/DebugOutput.h"

using namespace platform;

namespace {

// Written when a back buffer of no area is asked for (a minimised window
// reports 0 x 0); the Japanese part, in code page 932, says an argument is 0
// or less and the program recovers.
constexpr const char* IllegalSizeLine =
    "ERR: illegal argument. [ type -] recoverable [ locale -] createBackBuffer() [ info -] "
    "\x88\xF8\x90\x94\x82\xC9"
    "0\x88\xC8\x89\xBA\x82\xAA\x8A\xDC\x82\xDC\x82\xEA\x82\xC4\x82\xA2\x82\xE9\x88\xD7 / \x95\x9C\x8B"
    "A\x89\xC2\x94\x5C"
    "\n";

} // namespace

// The previous buffer stays in use when the size is refused.
void CAppWindow::createBackBuffer(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) {
        outputDebugString(IllegalSizeLine);
        return;
    }
    backBitmap.reset();
    backBitmap = std::make_shared<CSurface>(width, height);
}

void CAppWindow::present(bool drawFirst) {
    if (!backDC || !backBitmap) {
        return;
    }
    // Held here, so a size change made inside draw cannot free the buffer being drawn.
    const std::shared_ptr<CSurface> bitmap = backBitmap;
    CDrawContext* dc = backDC.get();
    CSurface* previous = dc->selectSurface(bitmap.get());
    if (drawFirst) {
        listener->draw(this, dc);
    }
    windowSystem().copyToWindow(hwnd, 0, 0, settings.clientWidth, settings.clientHeight, *bitmap, 0, 0);
    if (backDC) {
        backDC->selectSurface(previous);
    }
}

void CAppWindow::redraw() {
    present(true);
}

// A paint message copies the last frame again, without drawing.
void CAppWindow::onPaint(WindowHandle, WParam, LParam) {
    PaintInfo paint;
    windowSystem().beginPaint(hwnd, paint);
    present(false);
    windowSystem().endPaint(hwnd, paint);
}
