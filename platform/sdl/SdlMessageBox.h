#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/Surface.h"
#include "platform/text/Font.h"
#include "platform/window/WindowTypes.h"

// The message box of the SDL window system: a small modal window of our own,
// drawn with the 2-D surface, and a dialog of its owner for the window
// manager. It shows the caption, the text (line feeds break lines, tabs go to
// the next stop of eight average character widths) and an OK button; Enter, Space,
// Escape, a click on the button or the frame's close box closes it. While it
// is open, a nested message loop keeps dispatching the other windows' paint,
// timer and other non-input messages, as a modal box must; their keyboard and
// mouse input and frame commands are dropped, and a request to close one of
// them waits until the box has closed.
namespace platform {
class CDrawContext;
}

namespace platform::sdl {

class CSdlWindowSystem;

class CSdlMessageBox {
public:
    CSdlMessageBox(CSdlWindowSystem& system, WindowHandle owner, std::string text, std::string caption);
    ~CSdlMessageBox();
    CSdlMessageBox(const CSdlMessageBox&) = delete;
    CSdlMessageBox& operator=(const CSdlMessageBox&) = delete;

    // Shows the box and returns when it is closed: IDOK, or 0 when it could
    // not be shown. A quit message that arrives meanwhile closes the box and
    // is posted again for the outer loop.
    std::int32_t run();

private:
    static LResult procedure(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);
    LResult handle(std::uint32_t message, WParam wParam, LParam lParam);

    void measure();
    int lineWidth(const std::string& line) const;
    void drawLine(CDrawContext& dc, int x, int y, const std::string& line) const;
    void paint();
    bool onButton(LParam lParam) const;

    CSdlWindowSystem& system;
    WindowHandle owner;
    std::string text;
    std::string caption;
    std::vector<std::string> lines;
    std::unique_ptr<CFont> font;

    WindowHandle box = nullptr;
    bool withCaptionBar = false; // no window manager draws one
    int clientWidth = 0;
    int clientHeight = 0;
    int lineHeight = 0;
    int tabWidth = 0;
    Rect button;
    bool buttonHeld = false;
    bool done = false;
    CSurface surface;
};

} // namespace platform::sdl
