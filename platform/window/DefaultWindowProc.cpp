#include "platform/window/DefaultWindowProc.h"

#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowSystem.h"

namespace platform {

namespace {
// The context bit of a key message's lParam: Alt was held when the key went down.
constexpr LParam KeyAltHeld = LParam{1} << 29;
// The low four bits of a system command are used by the system itself.
constexpr WParam SystemCommandMask = 0xFFF0;
} // namespace

LResult defaultWindowProc(CWindowSystem& system, CDefaultWindowActions& actions, WindowHandle window,
                          std::uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_NCCREATE:
        return 1;
    case WM_CLOSE:
        system.destroyWindow(window);
        return 0;
    case WM_PAINT:
        actions.markPainted(window);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == static_cast<WParam>(VK_F4) && (lParam & KeyAltHeld) != 0) {
            system.sendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & SystemCommandMask) {
        case SC_CLOSE:
            system.sendMessage(window, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            actions.minimiseWindow(window);
            return 0;
        case SC_MAXIMIZE:
            actions.maximiseWindow(window);
            return 0;
        case SC_RESTORE:
            actions.restoreWindow(window);
            return 0;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

} // namespace platform
