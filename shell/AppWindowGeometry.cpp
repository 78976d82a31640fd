// Window geometry, frame styles and translucency.
#include "shell/AppWindow.h"

#include <algorithm>

using namespace platform;

namespace {
// A window shows when at least this share (one part in so many) of its width is on a monitor.
constexpr std::int64_t ShownWidthParts = 3;

// The window style of each frame style.
constexpr std::uint32_t FrameNormalStyle = WS_OVERLAPPEDWINDOW;                     // 0x00CF0000
constexpr std::uint32_t FrameBorderStyle = WS_VISIBLE | WS_SYSMENU | WS_THICKFRAME; // 0x100C0000
constexpr std::uint32_t FrameNoneStyle = WS_VISIBLE | WS_SYSMENU;                   // 0x10080000

// Opacity of the window while it has no keyboard focus, of 255.
constexpr std::uint8_t InactiveAlpha = 180;
constexpr std::uint8_t ActiveAlpha = 255;

// Halving truncates towards zero, as signed division does.
std::int32_t half(std::int32_t value) {
    return value / 2;
}

} // namespace

std::uint32_t CAppWindow::frameWindowStyle(std::int32_t frameStyle) const {
    std::uint32_t windowStyle = frameStyle == FrameNormal   ? FrameNormalStyle
                                : frameStyle == FrameBorder ? FrameBorderStyle
                                                            : FrameNoneStyle;
    // A window that is not resizable has no sizing border and cannot be
    // maximised: the user cannot change its size.
    if (!settings.resizable) {
        windowStyle &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
    }
    return windowStyle;
}

// The frame insets of a style: a 300 x 1 client rectangle grown to its window rectangle.
Size CAppWindow::insetsOf(std::uint32_t windowStyle, std::uint32_t windowExStyle) const {
    const Rect grown = windowSystem().adjustWindowRect({0, 0, 300, 1}, windowStyle, false, windowExStyle);
    const std::int32_t side = -grown.left;
    return {side, -grown.top - side};
}

// Metrics: those of the monitor that holds the window, the primary one before
// the window exists.

MonitorInfo CAppWindow::currentMonitor() const {
    return windowSystem().monitorFromWindow(hwnd);
}

std::int32_t CAppWindow::getScreenWidth() {
    return currentMonitor().monitor.width();
}

std::int32_t CAppWindow::getScreenHeight() {
    return currentMonitor().monitor.height();
}

std::int32_t CAppWindow::getTaskbarHeight() {
    const MonitorInfo m = currentMonitor();
    return m.monitor.height() + m.work.top - m.work.bottom;
}

bool CAppWindow::isTaskbarAtTop() {
    const MonitorInfo m = currentMonitor();
    return m.work.top > m.monitor.top;
}

std::int32_t CAppWindow::getFrameWidth() {
    return frameWidth;
}

std::int32_t CAppWindow::getCaptionHeight() {
    return captionHeight;
}

Size CAppWindow::getClientSize() {
    return {settings.clientWidth, settings.clientHeight};
}

Point CAppWindow::getWindowPosition() {
    const Rect outer = windowSystem().getWindowRect(hwnd);
    settings.setPosition(outer.left, outer.top);
    return {settings.windowX, settings.windowY};
}

// The stored position follows every move of the window, also those the user
// makes by the caption, so that a later drag or a saved position starts from
// where the window really is. A minimised window's place is not a position to
// keep.
void CAppWindow::followWindowMove(WindowHandle window) {
    CWindowSystem& ws = windowSystem();
    const Rect client = ws.getClientRect(window);
    if (client.width() <= 0 || client.height() <= 0) {
        return;
    }
    const Rect outer = ws.getWindowRect(window);
    settings.setPosition(outer.left, outer.top);
}

// Placement.

void CAppWindow::setClientSize(std::int32_t width, std::int32_t height) {
    settings.setSize(width, height);
    windowSystem().setWindowPos(hwnd, nullptr, 0, 0, width + 2 * getFrameWidth(),
                                height + getCaptionHeight() + 2 * getFrameWidth(),
                                SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void CAppWindow::setWindowPosition(std::int32_t x, std::int32_t y) {
    const std::int32_t fw = getFrameWidth();
    const std::int32_t ch = getCaptionHeight();
    const Size client = getClientSize();
    const std::int32_t tb = getTaskbarHeight();
    // The special places are on the window's monitor, measured from its corner.
    const MonitorInfo m = currentMonitor();

    // The horizontal cases use the whole screen width. An x of PositionTop
    // means the left edge of the work area, as a y of PositionTop means its top.
    if (x == PositionCentre) {
        x = m.monitor.left + half(getScreenWidth() - 2 * fw - client.width);
    } else if (x == PositionFar) {
        x = m.monitor.left + getScreenWidth() - 2 * fw - client.width;
    } else if (x == PositionTop) {
        x = m.work.left;
    }

    // The vertical cases keep clear of the task bar.
    const std::int32_t top = m.monitor.top + (isTaskbarAtTop() ? tb : 0);
    if (y == PositionTop) {
        y = top;
    } else if (y == PositionCentre) {
        y = top + half(getScreenHeight() - 2 * fw - client.height - tb - ch);
    } else if (y == PositionFar) {
        y = top + getScreenHeight() - 2 * fw - client.height - tb - ch;
    }

    settings.setPosition(x, y);
    windowSystem().setWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

// Whether the window at (x, y) would show on some monitor at least a third of
// its width and its caption's height (a pixel at least), enough to take hold
// of it again.
bool CAppWindow::showsOnSomeMonitor(std::int32_t x, std::int32_t y) {
    const std::int32_t fw = getFrameWidth();
    const std::int32_t ch = getCaptionHeight();
    const Size client = getClientSize();
    const std::int64_t width = client.width + 2 * fw;
    const std::int64_t height = client.height + ch + 2 * fw;
    const std::int64_t neededHeight = std::max<std::int64_t>(ch, 1);
    for (const MonitorInfo& m : windowSystem().monitors()) {
        const std::int64_t shownWidth =
            std::min<std::int64_t>(x + width, m.monitor.right) - std::max<std::int64_t>(x, m.monitor.left);
        const std::int64_t shownHeight =
            std::min<std::int64_t>(y + height, m.monitor.bottom) - std::max<std::int64_t>(y, m.monitor.top);
        if (shownWidth > 0 && ShownWidthParts * shownWidth >= width && shownHeight >= neededHeight) {
            return true;
        }
    }
    return false;
}

void CAppWindow::updateClientSize(std::int32_t width, std::int32_t height) {
    const Size insets = insetsOf(style, exStyle);
    frameWidth = insets.width;
    captionHeight = insets.height;
    settings.setSize(width, height);
    listener->onSize(this, width, height);
    createBackBuffer(settings.clientWidth, settings.clientHeight);
    redraw();
}

// A minimised window reports a client of 0 x 0, which is no size to keep or lay
// out: the size, the back buffer and the last frame stay as they were, ready for
// the restore, which reports the size again.
void CAppWindow::onSize(WindowHandle, WParam wParam, LParam lParam) {
    if (wParam == SIZE_MINIMIZED) {
        return;
    }
    updateClientSize(static_cast<std::int32_t>(loWord(static_cast<std::uintptr_t>(lParam))),
                     static_cast<std::int32_t>(hiWord(static_cast<std::uintptr_t>(lParam))));
    redraw();
}

// A live resize step: the listener may change the proposed place and size,
// and the picture follows at once.
void CAppWindow::onSizing(WindowHandle, WParam wParam, LParam lParam) {
    Rect& proposed = *pointerFromLParam<Rect>(lParam);
    Point topLeft{proposed.left, proposed.top};
    Size client{proposed.right - proposed.left - 2 * getFrameWidth(),
                proposed.bottom - proposed.top - 2 * getFrameWidth() - getCaptionHeight()};
    listener->layout(this, wParam, &topLeft, &client);
    proposed.left = topLeft.x;
    proposed.top = topLeft.y;
    proposed.right = proposed.left + client.width + 2 * getFrameWidth();
    proposed.bottom = proposed.top + client.height + getCaptionHeight() + 2 * getFrameWidth();
    settings.setSize(client.width, client.height);
    createBackBuffer(settings.clientWidth, settings.clientHeight);
    present(true);
}

void CAppWindow::onMinMaxInfo(WindowHandle, WParam, LParam lParam) {
    MinMaxInfo& info = *pointerFromLParam<MinMaxInfo>(lParam);
    Point maxSize = info.maxSize;
    Point maxPosition = info.maxPosition;
    Point minTrackSize = info.minTrackSize;
    Point maxTrackSize = info.maxTrackSize;
    listener->onMinMaxInfo(this, &maxSize, &maxPosition, &minTrackSize, &maxTrackSize);
    info.maxSize = maxSize;
    info.maxPosition = maxPosition;
    info.minTrackSize = minTrackSize;
    info.maxTrackSize = maxTrackSize;
}

// Frame styles.

void CAppWindow::setFrameStyle(std::int32_t frameStyle) {
    applyFrameStyle(frameStyle, false);
}

std::int32_t CAppWindow::getFrameStyle() {
    return settings.frameStyle;
}

// Normal -> border -> none -> normal. A stored style outside those three
// (from a damaged parameter file) goes back to the normal frame.
void CAppWindow::cycleFrameStyle() {
    const std::int32_t current = settings.frameStyle;
    const std::int32_t next = current == FrameNormal   ? FrameBorder
                              : current == FrameBorder ? FrameNone
                                                       : FrameNormal;
    setFrameStyle(next);
}

void CAppWindow::applyFrameStyle(std::int32_t frameStyle, bool keepHidden) {
    CWindowSystem& ws = windowSystem();
    const std::int32_t old = settings.frameStyle;
    settings.setFrameStyle(frameStyle);

    // A value outside the three frame styles keeps the window's style and counts as no frame.
    const Size oldInsets = isFrameStyle(old) ? insetsOf(frameWindowStyle(old), 0) : Size{0, 0};
    Size newInsets{0, 0};
    if (isFrameStyle(frameStyle)) {
        style = frameWindowStyle(frameStyle);
        exStyle = 0;
        newInsets = insetsOf(style, exStyle);
    }

    // Keep the client area where it is on the screen.
    const Rect outer = ws.getWindowRect(hwnd);
    const std::int32_t x = outer.left + oldInsets.width - newInsets.width;
    const std::int32_t y =
        outer.top + (oldInsets.height + oldInsets.width) - (newInsets.height + newInsets.width);
    settings.setPosition(x, y);

    // Nothing of the window shows while its frame changes.
    ws.setWindowRegion(hwnd, Rect{0, 0, 0, 0}, true);
    ws.setWindowStyle(hwnd, style);
    ws.setWindowExStyle(hwnd, exStyle);
    ws.setWindowPos(hwnd, nullptr, x, y, settings.clientWidth + 2 * newInsets.width,
                    settings.clientHeight + newInsets.height + 2 * newInsets.width,
                    SWP_NOZORDER | SWP_FRAMECHANGED);
    if (!keepHidden) {
        ws.setWindowRegion(hwnd, std::nullopt, true);
    }
    // The normal frame's style lacks the visible bit the other two carry.
    if (frameStyle == FrameNormal) {
        ws.showWindow(hwnd, SW_SHOW);
    }
}

// Translucency while the window has no keyboard focus.

void CAppWindow::setInactiveTranslucency(std::int32_t flag) {
    inactiveTranslucency = flag;
}

void CAppWindow::onKillFocus(WindowHandle window, WParam, LParam) {
    mouseEnabled = 0;
    if (inactiveTranslucency == 1 && layeredAttributes) {
        CWindowSystem& ws = windowSystem();
        // The layered style first, then its opacity.
        ws.setWindowExStyle(window, ws.getWindowExStyle(window) | WS_EX_LAYERED);
        ws.setLayeredAttributes(window, 0, InactiveAlpha, LWA_ALPHA);
    }
}

void CAppWindow::onSetFocus(WindowHandle window, WParam, LParam) {
    if (inactiveTranslucency == 1 && layeredAttributes) {
        CWindowSystem& ws = windowSystem();
        // Full opacity first, then the layered style goes.
        ws.setLayeredAttributes(window, 0, ActiveAlpha, LWA_ALPHA);
        ws.setWindowExStyle(window, ws.getWindowExStyle(window) & ~WS_EX_LAYERED);
    }
}
