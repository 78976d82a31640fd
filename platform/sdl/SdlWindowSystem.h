#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/WindowSystem.h"

// The window system over SDL2, on X11 or Wayland (Linux).
//
// Implemented: window classes and windows as SDL windows framed by the window manager; the
//   message queue fed from SDL's events (keys as virtual keys with the modifiers of their moment,
//   mouse buttons, moves and the wheel, capture, focus, close), messages posted from any thread,
//   timers with and without procedures, the window classes, properties, creation messages and
//   default window procedure written once in platform/window/ for the emulating backends;
//   moves, sizes, maximising and minimising asked of the manager, a state change the program did
//   not ask for offered to the window as its system command first; the frame styles (captioned,
//   border only, bare), opacity, icons, the monitors with their work areas, the desktop's font
//   resolution (Xft.dpi); the back buffer shown through the window surface, or put through the X
//   server at a depth SDL has no surface for; a modal message box of our own (SdlMessageBox.h);
//   joystick 1 through SDL, polled.
// Missing: window regions other than the whole window and none; a colour key for layered windows;
//   paint areas smaller than the client area; message boxes other than one with an OK button (the
//   flags are not read). Without X11 (Wayland, another video driver) only what SDL itself tells: no
//   frame known before the first window shows, no size kept by the manager, the monitors as of the
//   start, no Motif hints (a dialog is told only its owner), the pointer as SDL knows it, the
//   default font resolution, the wait in SDL.
// Needs: SDL2 (video, events, joystick); the platform's text (FreeType with fontconfig) for the
//   message box; Xlib, and libXrandr for the monitors, optional (the X11 side, x11/); a window
//   manager for frames (without one the insets are 0).
//
// One UI thread makes every call; postMessage may come from any thread. The timers are a list of
// deadlines, and getMessage sleeps until the next event or deadline (on X11 on the connection
// itself, see x11/X11DisplayWait.h), so an idle program costs no CPU.
//
// Frames are the window manager's: the outer rectangle of a window is its
// client area grown by the manager's left inset on the left, right and bottom
// and by its top inset on top (the frame shape the layers above work with);
// left and top are exact, so a window placed by its outer corner has its
// client area exactly where the manager puts it. Without a manager, or for a
// window with neither caption nor sizing border, the insets are 0. A window
// with a sizing border and no caption asks the manager for a border with
// resize handles and no title bar; where the manager draws no border, it is
// resized from a thin band along the inside of its edges.
//
// SIGTERM, SIGINT and SIGHUP ask every window to close, as the user would. A
// display named in DISPLAY or WAYLAND_DISPLAY is the only one tried; a lost X
// connection ends the process (see x11/X11Errors.h).
//
// getFrameExtents gives the manager's own bottom border, which may be deeper
// than the sides. A client size the manager keeps instead of the one asked (a
// tiling manager's tile) becomes the window's, and is not asked for again. The
// smallest client the manager lets the user make comes from the window's
// WM_GETMINMAXINFO.
namespace platform::sdl {

class CSdlMessageBox;

class CSdlWindowSystem : public CWindowSystem {
public:
    CSdlWindowSystem();
    ~CSdlWindowSystem() override;
    CSdlWindowSystem(const CSdlWindowSystem&) = delete;
    CSdlWindowSystem& operator=(const CSdlWindowSystem&) = delete;

    // Why the last window could not be made (no display, for instance);
    // empty while nothing has failed.
    std::string lastErrorText() override;
    // Connects to the display now; false, with lastErrorText saying why, when
    // there is none that shows windows to the user.
    bool openDisplay();

    bool registerClass(const WindowClass& windowClass) override;
    IconHandle loadIcon(InstanceHandle instance, const ResourceName& name) override;
    WindowHandle createWindow(std::uint32_t exStyle, const std::string& className, const std::string& title,
                              std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, WindowHandle parent, InstanceHandle instance,
                              void* createParam) override;
    bool destroyWindow(WindowHandle window) override;
    LResult defWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) override;

    bool setProp(WindowHandle window, std::string_view name, void* value) override;
    void* getProp(WindowHandle window, std::string_view name) override;
    void* removeProp(WindowHandle window, std::string_view name) override;

    bool showWindow(WindowHandle window, std::int32_t command) override;
    void updateWindow(WindowHandle window) override;
    bool setWindowText(WindowHandle window, const std::string& text) override;
    bool setWindowPos(WindowHandle window, WindowHandle insertAfter, std::int32_t x, std::int32_t y,
                      std::int32_t width, std::int32_t height, std::uint32_t flags) override;
    Rect getWindowRect(WindowHandle window) override;
    Rect getClientRect(WindowHandle window) override;
    Rect adjustWindowRect(const Rect& client, std::uint32_t style, bool hasMenu,
                          std::uint32_t exStyle) override;
    Rect getFrameExtents(WindowHandle window) override;
    std::uint32_t getWindowStyle(WindowHandle window) override;
    std::uint32_t setWindowStyle(WindowHandle window, std::uint32_t style) override;
    std::uint32_t getWindowExStyle(WindowHandle window) override;
    std::uint32_t setWindowExStyle(WindowHandle window, std::uint32_t exStyle) override;
    bool setWindowRegion(WindowHandle window, std::optional<Rect> region, bool redraw) override;

    bool layeredAttributesSupported() override;
    bool setLayeredAttributes(WindowHandle window, std::uint32_t colourKey, std::uint8_t alpha,
                              std::uint32_t flags) override;

    WindowHandle setCapture(WindowHandle window) override;
    bool releaseCapture() override;
    WindowHandle getCapture() override;
    bool isKeyDown(std::int32_t virtualKey) override;
    Point getCursorPos() override;

    std::int32_t systemMetric(SystemMetric index) override;
    Rect getWorkArea() override;
    // The desktop's Xft.dpi, read once at the first question.
    std::int32_t logicalPixelsPerInchY() override;
    // SDL's displays, each with its usable area; SDL lists the primary first.
    std::vector<MonitorInfo> monitors() override;

    std::int32_t messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                            std::uint32_t flags) override;

    bool getMessage(Message& out) override;
    bool translateMessage(const Message& message) override;
    LResult dispatchMessage(const Message& message) override;
    bool postMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) override;
    LResult sendMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) override;
    void postQuitMessage(std::int32_t exitCode) override;

    std::uintptr_t setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t intervalMs,
                            TimerProc procedure) override;
    bool killTimer(WindowHandle window, std::uintptr_t id) override;

    void beginPaint(WindowHandle window, PaintInfo& paint) override;
    void endPaint(WindowHandle window, const PaintInfo& paint) override;
    void copyToWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, const CSurface& source, std::int32_t sourceX,
                      std::int32_t sourceY) override;

    bool addIconResource(const ResourceName& name, const CSurface& image) override;

    std::uint32_t joystickDeviceCount() override;
    JoystickResult getJoystickPosition(std::uint32_t id, CJoystickState& position) override;

private:
    struct CState;
    std::unique_ptr<CState> state;

    friend class CSdlMessageBox;
};

} // namespace platform::sdl
