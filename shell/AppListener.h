#pragma once

#include <cstdint>

#include "platform/draw/DrawContext.h"
#include "platform/window/Joystick.h"
#include "platform/window/WindowTypes.h"

class CAppWindow;
class CWindowSettings;

// Everything the window passes to the application. The application implements
// it and hands itself to the CAppWindow constructor; the window never owns it.
// Every operation receives the calling window first. Points and sizes are in
// client pixels.
// The mouse buttons as onMouseDown and onMouseUp name them.
namespace mouse_button {
inline constexpr std::int32_t Left = 1;
inline constexpr std::int32_t Right = 2;
} // namespace mouse_button

class CAppListener {
public:
    // Once, inside CAppWindow::create, before the window exists: the
    // application fills in its settings. Only the frame-metric getters of the
    // window may be used here.
    virtual void init(CAppWindow* app, CWindowSettings* settings) = 0;
    // Paints a whole frame into the back buffer through dc. The context stays
    // the same object for the window's life.
    virtual void draw(CAppWindow* app, platform::CDrawContext* dc) = 0;
    // One tick of the game timer.
    virtual void onTimer(CAppWindow* app) = 0;
    // A key; modifier is 16 while Shift is held, else 17 while Control is held, else 0.
    virtual void onKeyDown(CAppWindow* app, std::int32_t virtualKey, std::int32_t modifier) = 0;
    virtual void onKeyUp(CAppWindow* app, std::int32_t virtualKey, std::int32_t modifier) = 0;
    // Once, while the window closes, before it is destroyed.
    virtual void shutdown(CAppWindow* app) = 0;
    // Mouse buttons: mouse_button::Left, mouse_button::Right.
    virtual void onMouseDown(CAppWindow* app, platform::Point* point, std::int32_t button) = 0;
    // A move that does not drag the window; keyFlags are the message's MK_ flags.
    virtual void onMouseMove(CAppWindow* app, platform::Point* point, platform::WParam keyFlags) = 0;
    virtual void onMouseUp(CAppWindow* app, platform::Point* point, std::int32_t button) = 0;
    // The client area has this size now.
    virtual void onSize(CAppWindow* app, std::int32_t width, std::int32_t height) = 0;
    // The user drags an edge (WMSZ_ code): the window's top-left corner and the
    // client size it would get; the application may change both.
    virtual void layout(CAppWindow* app, platform::WParam edge, platform::Point* topLeft,
                        platform::Size* clientSize) = 0;
    // The limits of the window's size and its maximised place; all may be changed.
    virtual void onMinMaxInfo(CAppWindow* app, platform::Point* maxSize, platform::Point* maxPosition,
                              platform::Point* minTrackSize, platform::Point* maxTrackSize) = 0;
    // A maximise or minimise request; true lets the system carry it out.
    virtual bool onMaximize(CAppWindow* app) = 0;
    virtual bool onMinimize(CAppWindow* app) = 0;
    // Joystick 1 while it is off centre or a button is held (active 1), and
    // once when it comes back to rest (active 0).
    virtual void onJoystick(CAppWindow* app, std::int32_t active, platform::CJoystickState* record) = 0;
    // Every message the window has no handler of its own for, before default handling.
    virtual void onMessage(CAppWindow* app, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam) = 0;
    virtual ~CAppListener() = default;
};
