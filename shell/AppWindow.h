#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/draw/DrawContext.h"
#include "platform/draw/Surface.h"
#include "platform/window/Joystick.h"
#include "platform/window/WindowSystem.h"
#include "shell/AppListener.h"
#include "shell/WindowSettings.h"

// The application's one top-level window. It turns every window message into
// one of its own operations, most of which pass the event on to the listener,
// and owns the back buffer, the game timer and the joystick timer. All of its
// operations are virtual, and it calls its own operations through the virtual
// table, so a derived window can replace any of them.
//
// Creation (create), message dispatch, timers and shut-down are in
// AppWindow.cpp; geometry, frame styles and translucency in
// AppWindowGeometry.cpp; the back buffer in AppWindowPaint.cpp; keys, joystick
// and mouse in AppWindowInput.cpp.
class CAppWindow {
public:
    static constexpr std::uintptr_t GameTimerId = 128;
    static constexpr std::uintptr_t JoystickTimerId = 1;
    static constexpr std::uint32_t JoystickIntervalMs = 40;
    static constexpr const char* ClassName = "Win32 Simple Application"; // also the default title
    static constexpr const char* PropertyName = "WINDOW_INSTANCE";

    // Frame styles.
    static constexpr std::int32_t FrameNormal = 0; // caption and sizing border
    static constexpr std::int32_t FrameBorder = 1; // sizing border, no caption
    static constexpr std::int32_t FrameNone = 2;   // no frame at all
    static constexpr bool isFrameStyle(std::int32_t style) {
        return style == FrameNormal || style == FrameBorder || style == FrameNone;
    }

    // Special coordinates for setWindowPosition.
    static constexpr std::int32_t PositionCentre = -8888;
    static constexpr std::int32_t PositionFar = -9999;
    static constexpr std::int32_t PositionTop = -7777; // as x: the left edge of the work area

    explicit CAppWindow(CAppListener* listener);
    CAppWindow(const CAppWindow&) = delete;
    CAppWindow& operator=(const CAppWindow&) = delete;

    virtual void setTitle(std::string title);
    virtual std::string getTitle();
    virtual void setClientSize(std::int32_t width, std::int32_t height);
    virtual platform::Size getClientSize();
    virtual void setWindowPosition(std::int32_t x, std::int32_t y);
    virtual platform::Point getWindowPosition();
    // The position as last stored (it follows every move), without asking the window system.
    platform::Point storedWindowPosition() const { return {settings.windowX, settings.windowY}; }
    virtual std::int32_t getFrameWidth();
    virtual std::int32_t getCaptionHeight();
    virtual std::int32_t getTaskbarHeight();
    virtual bool isTaskbarAtTop();
    virtual std::int32_t getScreenWidth();
    virtual std::int32_t getScreenHeight();
    virtual void messageBox(std::string text, std::string caption);
    virtual void setTimerInterval(std::int32_t ms);
    virtual void startTimer();
    virtual void stopTimer();
    virtual bool isTimerRunning();
    virtual void createBackBuffer(std::int32_t width, std::int32_t height);
    virtual void close();
    virtual void tick();
    virtual void redraw();
    virtual platform::WindowHandle getWindowHandle();
    virtual void cycleFrameStyle();
    virtual void setFrameStyle(std::int32_t style);
    virtual std::int32_t getFrameStyle();
    virtual void setInactiveTranslucency(std::int32_t flag);
    virtual ~CAppWindow();
    virtual bool create(platform::InstanceHandle instance, std::int32_t showCommand);
    virtual platform::LResult handleMessage(platform::WindowHandle window, std::uint32_t message,
                                            platform::WParam wParam, platform::LParam lParam);
    virtual void pollJoystick(platform::WindowHandle window, std::uint32_t message, std::uintptr_t timerId,
                              std::uint32_t time);
    virtual void onPaint(platform::WindowHandle window, platform::WParam wParam, platform::LParam lParam);
    virtual void onTimer(platform::WindowHandle window, platform::WParam wParam, platform::LParam lParam);
    virtual void onKeyDown(platform::WindowHandle window, platform::WParam wParam, platform::LParam lParam);
    virtual void onKeyUp(platform::WindowHandle window, platform::WParam wParam, platform::LParam lParam);
    virtual void onClose(platform::WindowHandle window, platform::WParam wParam, platform::LParam lParam);
    virtual void onSize(platform::WindowHandle window, platform::WParam wParam, platform::LParam lParam);
    virtual void onLButtonDown(platform::WindowHandle window, platform::WParam wParam,
                               platform::LParam lParam);
    virtual void onMButtonDown(platform::WindowHandle window, platform::WParam wParam,
                               platform::LParam lParam);
    virtual void onRButtonDown(platform::WindowHandle window, platform::WParam wParam,
                               platform::LParam lParam);
    virtual void onLButtonUp(platform::WindowHandle window, platform::WParam wParam, platform::LParam lParam);
    virtual void onMButtonUp(platform::WindowHandle window, platform::WParam wParam, platform::LParam lParam);
    virtual void onRButtonUp(platform::WindowHandle window, platform::WParam wParam, platform::LParam lParam);
    virtual void onMouseMove(platform::WindowHandle window, platform::WParam wParam, platform::LParam lParam);
    virtual void onSizing(platform::WindowHandle window, platform::WParam wParam, platform::LParam lParam);
    virtual void onMinMaxInfo(platform::WindowHandle window, platform::WParam wParam,
                              platform::LParam lParam);
    virtual bool onSysMaximize(platform::WindowHandle window, platform::WParam wParam,
                               platform::LParam lParam);
    virtual bool onSysMinimize(platform::WindowHandle window, platform::WParam wParam,
                               platform::LParam lParam);
    virtual void onSetFocus(platform::WindowHandle window, platform::WParam wParam, platform::LParam lParam);
    virtual void onKillFocus(platform::WindowHandle window, platform::WParam wParam, platform::LParam lParam);
    virtual void onJoystick(platform::WindowHandle window, std::int32_t active,
                            platform::CJoystickState* record);
    virtual void onMessage(platform::WindowHandle window, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam);

    // Optionally has the listener draw a frame, then copies the back buffer to the window.
    void present(bool drawFirst);
    // Takes a new client size: frame metrics of the current style, the
    // listener's onSize, a back buffer of the size stored then, and a frame.
    void updateClientSize(std::int32_t width, std::int32_t height);
    // Changes the frame while the client area stays where it is on the screen;
    // keepHidden leaves the window with an empty region.
    void applyFrameStyle(std::int32_t style, bool keepHidden);

    static platform::LResult windowProc(platform::WindowHandle window, std::uint32_t message,
                                        platform::WParam wParam, platform::LParam lParam);
    static void joystickTimerProc(platform::WindowHandle window, std::uint32_t message,
                                  std::uintptr_t timerId, std::uint32_t time);

protected:
    // The window style of a frame style (0 to 2), without a sizing border when
    // the settings say the window is not resizable.
    std::uint32_t frameWindowStyle(std::int32_t frameStyle) const;
    // Frame insets of a window style: (side, top beyond the side).
    platform::Size insetsOf(std::uint32_t windowStyle, std::uint32_t windowExStyle) const;
    // 16 with Shift held, else 17 with Control held, else 0.
    std::int32_t modifierCode() const;
    bool altOrControlHeld() const;
    // The monitor that holds the window, the primary one before it exists.
    platform::MonitorInfo currentMonitor() const;
    // Whether enough of the window would show at that outer corner, of the
    // current size and frame, to be taken hold of on some monitor.
    bool showsOnSomeMonitor(std::int32_t x, std::int32_t y);
    // A message's WM_MOVE: the stored position follows the window.
    void followWindowMove(platform::WindowHandle window);
    // The release of a drag: the window goes once more where the pointer says.
    void finishDrag();

    platform::WindowHandle hwnd = nullptr;
    // The back buffer: a drawing context that lives from create to onClose, and
    // a surface of the client size, replaced at every size change, that is
    // selected into it only while present runs. present keeps the surface it
    // selected alive even if a size change inside draw replaces it.
    std::unique_ptr<platform::CDrawContext> backDC;
    std::shared_ptr<platform::CSurface> backBitmap;
    std::uint32_t style = platform::WS_OVERLAPPEDWINDOW;
    std::uint32_t exStyle = 0;
    CWindowSettings settings;
    CAppListener* listener;
    std::int32_t joystickActive = 0;
    platform::Point dragAnchor;
    std::int32_t inactiveTranslucency = 1;
    std::int32_t mouseEnabled = 1;
    // Whether the window system can make a window translucent; asked once.
    bool layeredAttributes = false;
    std::int32_t frameWidth = 0;
    std::int32_t captionHeight = 0;
    bool timerRunning = false;
    // Where a drag started: the pointer on the screen and the stored window
    // position at the last left or middle press. The drag follows the pointer's
    // movement on the screen since then, which a window manager's late report
    // of the move cannot disturb.
    platform::Point dragCursorStart;
    platform::Point dragWindowStart;
    // Whether the button held now began a window drag (a middle press, or a
    // left press with Alt or Control); only such a drag moves the window.
    bool windowDragging = false;
};
