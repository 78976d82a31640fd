// The window-system contract on the Windows backend, under Wine; the expected monitors and
// font resolution are asked of the system directly.
#include "WindowSystemContract.h"

#include "platform/win32/Win32WindowSystem.h"

#include <chrono>
#include <thread>

// After our own headers: the system's headers define the same names as macros.
#include <windows.h>

namespace contract {
namespace {

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(monitor, &info) == 0) {
        return TRUE;
    }
    const platform::MonitorInfo entry{
        {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom},
        {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom}};
    auto& monitors = *reinterpret_cast<std::vector<platform::MonitorInfo>*>(list);
    if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) {
        monitors.insert(monitors.begin(), entry);
    } else {
        monitors.push_back(entry);
    }
    return TRUE;
}

class CWin32Backend {
public:
    static constexpr bool Available = true;
    bool start(std::string&) { return true; }
    platform::CWindowSystem& system() { return win32; }
    std::vector<platform::MonitorInfo> expectedMonitors() {
        std::vector<platform::MonitorInfo> monitors;
        EnumDisplayMonitors(nullptr, nullptr, &addMonitor, reinterpret_cast<LPARAM>(&monitors));
        return monitors;
    }
    std::int32_t expectedFontResolution() {
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return dpi;
    }
    void letTimePass(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    void beforeMessageBox() {}
    // The box's OK button, as a click on it sends it.
    void closeMessageBox(const std::string& caption) {
        if (HWND box = FindWindowA(nullptr, caption.c_str()); box != nullptr) {
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
    }

private:
    platform::win32::CWin32WindowSystem win32{GetModuleHandleA(nullptr)};
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Win32Contract, WindowSystemContract, CWin32Backend);

} // namespace contract
