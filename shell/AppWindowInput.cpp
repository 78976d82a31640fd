// Keys, joystick 1 and the mouse, and dragging the window by its client area.
#include "shell/AppWindow.h"

#include "platform/window/VirtualKeys.h"

using namespace platform;

namespace {

// Modifier codes passed with every key: the virtual keys of Shift and Control.
constexpr std::int32_t ModifierShift = VK_SHIFT;
constexpr std::int32_t ModifierControl = VK_CONTROL;
constexpr std::int32_t ModifierNone = 0;

// A stick position inside this band, both ends included, counts as centred.
constexpr std::uint32_t CentreLow = 16384;
constexpr std::uint32_t CentreHigh = 49150;

bool centred(std::uint32_t position) {
    return position >= CentreLow && position <= CentreHigh;
}

Point pointFrom(LParam lParam) {
    return {xFromLParam(lParam), yFromLParam(lParam)};
}

} // namespace

std::int32_t CAppWindow::modifierCode() const {
    CWindowSystem& ws = windowSystem();
    if (ws.isKeyDown(VK_SHIFT)) {
        return ModifierShift;
    }
    if (ws.isKeyDown(VK_CONTROL)) {
        return ModifierControl;
    }
    return ModifierNone;
}

bool CAppWindow::altOrControlHeld() const {
    CWindowSystem& ws = windowSystem();
    return ws.isKeyDown(VK_MENU) || ws.isKeyDown(VK_CONTROL);
}

// Keys.

void CAppWindow::onKeyDown(WindowHandle, WParam wParam, LParam) {
    listener->onKeyDown(this, static_cast<std::int32_t>(wParam), modifierCode());
}

void CAppWindow::onKeyUp(WindowHandle, WParam wParam, LParam) {
    listener->onKeyUp(this, static_cast<std::int32_t>(wParam), modifierCode());
}

// Joystick: reported while off centre or a button is held, and once more on
// the first poll back at rest. A failed read changes nothing.

void CAppWindow::joystickTimerProc(WindowHandle window, std::uint32_t message, std::uintptr_t timerId,
                                   std::uint32_t time) {
    auto* self = static_cast<CAppWindow*>(windowSystem().getProp(window, PropertyName));
    if (self != nullptr) {
        self->pollJoystick(window, message, timerId, time);
    }
}

void CAppWindow::pollJoystick(WindowHandle window, std::uint32_t, std::uintptr_t, std::uint32_t) {
    CWindowSystem& ws = windowSystem();
    if (ws.joystickDeviceCount() == 0) {
        return;
    }
    CJoystickState record;
    record.size = sizeof(CJoystickState);
    record.flags = JoystickReturnAll;
    if (ws.getJoystickPosition(JoystickId1, record) != JoystickResult::NoError) {
        return;
    }
    const bool atRest = centred(record.xPos) && centred(record.yPos) && record.buttons == 0;
    if (atRest) {
        if (joystickActive == 1) {
            onJoystick(window, 0, &record);
        }
        joystickActive = 0;
    } else {
        onJoystick(window, 1, &record);
        joystickActive = 1;
    }
}

void CAppWindow::onJoystick(WindowHandle, std::int32_t active, CJoystickState* record) {
    listener->onJoystick(this, active, record);
}

// Mouse buttons. The left button with Alt or Control, and the middle button,
// drag the window instead of reaching the listener. While mouseEnabled is 0
// (the window has just lost the focus) presses, releases and plain moves are
// not reported; any release turns reporting back on. The mouse is captured
// from any press to any release.

void CAppWindow::onLButtonDown(WindowHandle, WParam, LParam lParam) {
    dragAnchor = pointFrom(lParam);
    dragCursorStart = windowSystem().getCursorPos();
    dragWindowStart = {settings.windowX, settings.windowY};
    windowDragging = altOrControlHeld() || windowSystem().isKeyDown(VK_MBUTTON);
    if (!altOrControlHeld() && mouseEnabled != 0) {
        listener->onMouseDown(this, &dragAnchor, mouse_button::Left);
    }
    windowSystem().setCapture(hwnd);
}

void CAppWindow::onMButtonDown(WindowHandle, WParam, LParam lParam) {
    dragAnchor = pointFrom(lParam);
    dragCursorStart = windowSystem().getCursorPos();
    dragWindowStart = {settings.windowX, settings.windowY};
    windowDragging = true;
    windowSystem().setCapture(hwnd);
}

void CAppWindow::onRButtonDown(WindowHandle, WParam, LParam lParam) {
    Point point = pointFrom(lParam);
    if (mouseEnabled != 0) {
        listener->onMouseDown(this, &point, mouse_button::Right);
    }
    windowSystem().setCapture(hwnd);
}

void CAppWindow::onLButtonUp(WindowHandle, WParam, LParam lParam) {
    windowSystem().releaseCapture();
    Point point = pointFrom(lParam);
    if (altOrControlHeld()) {
        finishDrag();
    } else if (mouseEnabled != 0) {
        listener->onMouseUp(this, &point, mouse_button::Left);
    }
    windowDragging = false;
    mouseEnabled = 1;
}

void CAppWindow::onMButtonUp(WindowHandle, WParam, LParam) {
    windowSystem().releaseCapture();
    finishDrag();
    windowDragging = false;
    mouseEnabled = 1;
}

// A window manager that carries out moves late can apply an earlier move of a
// quick drag after the last one; the release places the window once more where
// the pointer says, so the drag always ends exactly there.
void CAppWindow::finishDrag() {
    if (!windowDragging) {
        return;
    }
    CWindowSystem& ws = windowSystem();
    const Point cursor = ws.getCursorPos();
    if (cursor.x == dragCursorStart.x && cursor.y == dragCursorStart.y) {
        return;
    }
    const std::int32_t x = dragWindowStart.x + (cursor.x - dragCursorStart.x);
    const std::int32_t y = dragWindowStart.y + (cursor.y - dragCursorStart.y);
    settings.setPosition(x, y);
    ws.setWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CAppWindow::onRButtonUp(WindowHandle, WParam, LParam lParam) {
    windowSystem().releaseCapture();
    Point point = pointFrom(lParam);
    if (mouseEnabled != 0) {
        listener->onMouseUp(this, &point, mouse_button::Right);
    }
    mouseEnabled = 1;
}

// A drag moves the window by as much as the pointer has moved on the screen
// since the press. Measured on the screen, the result does not depend on when
// the window system carries out the moves or reports them. Only a drag that
// began as a window drag moves the window: Control pressed during a plain
// left drag leaves it where it is.
void CAppWindow::onMouseMove(WindowHandle, WParam wParam, LParam lParam) {
    CWindowSystem& ws = windowSystem();
    const bool dragging =
        windowDragging && (ws.isKeyDown(VK_MBUTTON) || (ws.isKeyDown(VK_LBUTTON) && altOrControlHeld()));
    if (dragging) {
        const Point cursor = ws.getCursorPos();
        const std::int32_t x = dragWindowStart.x + (cursor.x - dragCursorStart.x);
        const std::int32_t y = dragWindowStart.y + (cursor.y - dragCursorStart.y);
        settings.setPosition(x, y);
        ws.setWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return;
    }
    if (mouseEnabled != 0) {
        Point point = pointFrom(lParam);
        listener->onMouseMove(this, &point, wParam);
    }
}
