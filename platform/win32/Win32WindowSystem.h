#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/window/ScreenInfo.h"
#include "platform/window/WindowSystem.h"

struct HINSTANCE__;

// The window system over the Windows API.
//
// Implemented: window classes and windows through user32 (the procedure sees our creation
// record in WM_NCCREATE and WM_CREATE), the message loop, timers with and without
// procedures, capture, key state (as of the message being handled), the monitors and their
// work areas, the resolution of the monitor that holds the window (WM_DPICHANGED applies the
// system's suggested rectangle), maximises of every kind handed to the program as SC_MAXIMIZE,
// layered opacity (the style set once), icons made from our pixel art at the system's sizes
// (and the program's icon resources), the message box, presentation of a back buffer as a
// top-down 32-bit DIB through GDI with the rest of the client painted, and the first attached
// joystick through winmm, polled alone.
// Default handling is the system's own DefWindowProc. Needs nothing but the Windows system
// libraries (user32, gdi32, winmm, kernel32).
namespace platform::win32 {

class CWin32WindowSystem : public CWindowSystem {
public:
    explicit CWin32WindowSystem(HINSTANCE__* module);
    ~CWin32WindowSystem() override;
    CWin32WindowSystem(const CWin32WindowSystem&) = delete;
    CWin32WindowSystem& operator=(const CWin32WindowSystem&) = delete;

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
    std::int32_t logicalPixelsPerInchY() override;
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
    JoystickResult getJoystickPosition(std::uint32_t id, CJoystickState& state) override;

    std::string lastErrorText() override;

private:
    struct CState;
    std::unique_ptr<CState> state;

    friend struct CWindowProcThunk;
    friend struct CWindowRecord;
};

} // namespace platform::win32
