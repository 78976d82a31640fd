#include "shell/AppWindow.h"

#include "platform/os/DebugOutput.h"

#include <algorithm>

using namespace platform;

namespace {

// One line of debug output when the window cannot be made, in the form of the
// program's error lines.
void reportCreateFailure(const char* what) {
    std::string line =
        std::string("ERROR: ") + what + " [ type -] unrecoverable [ locale -] CAppWindow::create()";
    const std::string reason = windowSystem().lastErrorText();
    line += " [ info -] ";
    line += reason.empty() ? "no window, the program ends" : reason;
    line += "\n";
    outputDebugString(line);
}

bool isSpecialCoordinate(std::int32_t value) {
    return value == CAppWindow::PositionCentre || value == CAppWindow::PositionFar ||
           value == CAppWindow::PositionTop;
}

// Positions a window system can hold; the special coordinates lie inside.
constexpr std::int32_t LargestCoordinate = 32767;

// Keeps the size and place that the application asked for within what the window system makes
// of them anyway: no client area larger than the screen (a window never grows beyond its
// largest tracking size) and coordinates a window system can hold. The values may come from a
// damaged settings file; left alone, they would ask for a back buffer of gigabytes and
// overflow the frame arithmetic.
void limitGeometry(CWindowSettings& settings) {
    CWindowSystem& ws = windowSystem();
    const std::int32_t screenWidth = std::max(ws.systemMetric(SystemMetric::ScreenWidth), 1);
    const std::int32_t screenHeight = std::max(ws.systemMetric(SystemMetric::ScreenHeight), 1);
    settings.setSize(std::clamp(settings.clientWidth, 0, screenWidth),
                     std::clamp(settings.clientHeight, 0, screenHeight));
    settings.setPosition(std::clamp(settings.windowX, -LargestCoordinate, LargestCoordinate),
                         std::clamp(settings.windowY, -LargestCoordinate, LargestCoordinate));
}

} // namespace

CAppWindow::CAppWindow(CAppListener* listener) : listener(listener) {
    CWindowSystem& ws = windowSystem();
    frameWidth =
        ws.systemMetric(SystemMetric::DialogFrameHeight) + ws.systemMetric(SystemMetric::BorderHeight);
    captionHeight = ws.systemMetric(SystemMetric::CaptionHeight);
    layeredAttributes = ws.layeredAttributesSupported();
}

CAppWindow::~CAppWindow() = default;

bool CAppWindow::create(InstanceHandle instance, std::int32_t showCommand) {
    CWindowSystem& ws = windowSystem();

    // Frame metrics of the normal frame.
    const Size normal = insetsOf(WS_OVERLAPPEDWINDOW, 0);
    frameWidth = normal.width;
    captionHeight = normal.height;

    // Defaults, then the application's own settings.
    settings.setTitle(ClassName);
    settings.setSize(CWindowSettings::DefaultClientWidth, CWindowSettings::DefaultClientHeight);
    settings.setTimerInterval(CWindowSettings::DefaultTimerInterval);
    settings.setResizable(true);
    settings.setColour(CWindowSettings::DefaultColour);
    settings.setLargeIcon(ResourceName::fromText(""));
    settings.setSmallIcon(ResourceName::fromText(""));
    settings.setPosition(PositionTop, PositionTop);
    settings.setFrameStyle(FrameNormal);
    listener->init(this, &settings);
    limitGeometry(settings);

    if (!settings.resizable) {
        style &= ~WS_THICKFRAME;
    }

    WindowClass windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.procedure = &CAppWindow::windowProc;
    windowClass.instance = instance;
    windowClass.icon = ws.loadIcon(instance, settings.largeIcon);
    windowClass.arrowCursor = true;
    windowClass.eraseBackground = false; // every frame paints the whole client area
    windowClass.className = ClassName;
    windowClass.smallIcon = ws.loadIcon(instance, settings.smallIcon);
    if (!ws.registerClass(windowClass)) {
        reportCreateFailure("the window class could not be registered.");
        return false;
    }

    const WindowHandle made =
        ws.createWindow(0, ClassName, settings.title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                        settings.clientWidth + 2 * frameWidth,
                        settings.clientHeight + captionHeight + 2 * frameWidth, nullptr, instance, this);
    if (made == nullptr) {
        reportCreateFailure("the window could not be created.");
        return false;
    }

    // A saved place that no monitor shows any more (one was unplugged, the
    // screen became smaller) gives way to the centre of the primary monitor,
    // where the new window stands now.
    if (!isSpecialCoordinate(settings.windowX) && !isSpecialCoordinate(settings.windowY) &&
        !showsOnSomeMonitor(settings.windowX, settings.windowY)) {
        settings.setPosition(PositionCentre, PositionCentre);
    }
    setWindowPosition(settings.windowX, settings.windowY);
    backDC = std::make_unique<CDrawContext>();
    if (settings.timerInterval > 0) {
        startTimer();
    }
    ws.setTimer(hwnd, JoystickTimerId, JoystickIntervalMs, &CAppWindow::joystickTimerProc);

    // The window was made with the normal frame; now it gets the saved one.
    const std::int32_t savedStyle = settings.frameStyle;
    settings.setFrameStyle(FrameNormal);
    setFrameStyle(savedStyle);

    ws.showWindow(hwnd, showCommand);
    ws.updateWindow(hwnd);
    updateClientSize(settings.clientWidth, settings.clientHeight);
    return true;
}

LResult CAppWindow::windowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    CWindowSystem& ws = windowSystem();
    auto* self = static_cast<CAppWindow*>(ws.getProp(window, PropertyName));
    if (self == nullptr) {
        if ((message == WM_NCCREATE || message == WM_CREATE) && lParam != 0) {
            self = static_cast<CAppWindow*>(pointerFromLParam<CreateRecord>(lParam)->createParam);
        }
        if (self == nullptr) {
            return ws.defWindowProc(window, message, wParam, lParam);
        }
        if (window != nullptr) {
            self->hwnd = window;
            ws.setProp(window, PropertyName, self);
        }
    }
    const LResult result = self->handleMessage(window, message, wParam, lParam);
    if (message == WM_DESTROY) {
        if (self->hwnd != nullptr) {
            ws.removeProp(self->hwnd, PropertyName);
        }
        ws.postQuitMessage(0);
    }
    return result;
}

LResult CAppWindow::handleMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_SIZE:
        onSize(window, wParam, lParam);
        return 0;
    case WM_SETFOCUS:
        onSetFocus(window, wParam, lParam);
        return 0;
    case WM_KILLFOCUS:
        onKillFocus(window, wParam, lParam);
        return 0;
    case WM_PAINT:
        onPaint(window, wParam, lParam);
        return 0;
    case WM_CLOSE:
        onClose(window, wParam, lParam);
        return 0;
    case WM_GETMINMAXINFO:
        onMinMaxInfo(window, wParam, lParam);
        return 0;
    case WM_KEYDOWN:
        onKeyDown(window, wParam, lParam);
        return 0;
    case WM_KEYUP:
        onKeyUp(window, wParam, lParam);
        return 0;
    case WM_SYSCOMMAND:
        // The whole wParam is compared: a command with its low bits set is an ordinary message.
        if (wParam == SC_MAXIMIZE) {
            return onSysMaximize(window, wParam, lParam)
                       ? windowSystem().defWindowProc(window, message, wParam, lParam)
                       : 0;
        }
        if (wParam == SC_MINIMIZE) {
            return onSysMinimize(window, wParam, lParam)
                       ? windowSystem().defWindowProc(window, message, wParam, lParam)
                       : 0;
        }
        break;
    case WM_TIMER:
        onTimer(window, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(window, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        onLButtonDown(window, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        onLButtonUp(window, wParam, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        onRButtonDown(window, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        onRButtonUp(window, wParam, lParam);
        return 0;
    case WM_MBUTTONDOWN:
        onMButtonDown(window, wParam, lParam);
        return 0;
    case WM_MBUTTONUP:
        onMButtonUp(window, wParam, lParam);
        return 0;
    case WM_SIZING:
        onSizing(window, wParam, lParam);
        return 0;
    default:
        break;
    }
    if (message == WM_MOVE) {
        followWindowMove(window);
    }
    onMessage(window, message, wParam, lParam);
    return windowSystem().defWindowProc(window, message, wParam, lParam);
}

bool CAppWindow::onSysMaximize(WindowHandle, WParam, LParam) {
    return listener->onMaximize(this);
}

bool CAppWindow::onSysMinimize(WindowHandle, WParam, LParam) {
    return listener->onMinimize(this);
}

void CAppWindow::onMessage(WindowHandle, std::uint32_t message, WParam wParam, LParam lParam) {
    listener->onMessage(this, message, wParam, lParam);
}

// The game timer.

void CAppWindow::startTimer() {
    if (timerRunning) {
        stopTimer();
    }
    windowSystem().setTimer(hwnd, GameTimerId, static_cast<std::uint32_t>(settings.timerInterval), nullptr);
    timerRunning = true;
}

void CAppWindow::stopTimer() {
    windowSystem().killTimer(hwnd, GameTimerId);
    timerRunning = false;
}

void CAppWindow::setTimerInterval(std::int32_t ms) {
    settings.setTimerInterval(ms);
    if (timerRunning) {
        if (ms != 0) {
            startTimer();
        } else {
            stopTimer();
        }
    }
}

bool CAppWindow::isTimerRunning() {
    return timerRunning;
}

void CAppWindow::onTimer(WindowHandle, WParam wParam, LParam) {
    if (wParam == GameTimerId) {
        listener->onTimer(this);
    }
}

void CAppWindow::tick() {
    listener->onTimer(this);
}

// Small operations.

void CAppWindow::setTitle(std::string title) {
    settings.setTitle(title);
    windowSystem().setWindowText(hwnd, title);
}

std::string CAppWindow::getTitle() {
    return settings.title;
}

void CAppWindow::messageBox(std::string text, std::string caption) {
    windowSystem().messageBox(hwnd, text, caption, MB_OK);
    // The box took the focus; its return must not swallow the next click.
    mouseEnabled = 1;
}

void CAppWindow::close() {
    windowSystem().sendMessage(hwnd, WM_CLOSE, 0, 0);
}

WindowHandle CAppWindow::getWindowHandle() {
    return hwnd;
}

// Shut-down: the listener cannot refuse it, and WM_CLOSE never reaches default handling.
void CAppWindow::onClose(WindowHandle window, WParam, LParam) {
    CWindowSystem& ws = windowSystem();
    stopTimer();
    ws.showWindow(window, SW_HIDE);
    // Back to the normal frame, so the position the application saves is that
    // of the normal frame, while the settings keep the user's frame style.
    const std::int32_t userStyle = settings.frameStyle;
    applyFrameStyle(FrameNormal, true);
    settings.setFrameStyle(userStyle);
    listener->shutdown(this);
    backBitmap.reset();
    backDC.reset();
    ws.destroyWindow(window);
}
