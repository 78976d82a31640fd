#pragma once

#include <cstdint>

#include "platform/window/WindowTypes.h"

namespace platform {

class CWindowSystem;

// What only a backend can do for the default window procedure: the window-manager side of
// the system commands, and marking a window as painted.
class CDefaultWindowActions {
public:
    virtual ~CDefaultWindowActions() = default;
    virtual void markPainted(WindowHandle window) = 0;
    virtual void minimiseWindow(WindowHandle window) = 0;
    virtual void maximiseWindow(WindowHandle window) = 0;
    virtual void restoreWindow(WindowHandle window) = 0;
};

// The default handling of a message a window procedure leaves alone, written once for every
// backend that has no system default of its own:
// - WM_NCCREATE answers 1, so creation goes on;
// - WM_CLOSE destroys the window;
// - WM_PAINT marks the window as painted;
// - WM_SYSKEYDOWN of F4 with Alt held (bit 29 of lParam, the key's own Alt state) sends
//   WM_SYSCOMMAND with SC_CLOSE, as the frame's close box does;
// - WM_SYSCOMMAND: SC_CLOSE sends WM_CLOSE; SC_MINIMIZE, SC_MAXIMIZE and SC_RESTORE are
//   carried out by the backend;
// - everything else answers 0.
LResult defaultWindowProc(CWindowSystem& system, CDefaultWindowActions& actions, WindowHandle window,
                          std::uint32_t message, WParam wParam, LParam lParam);

} // namespace platform
