/*
 * Answers every window system call without a window, queue, timer or device behind it. The methods
 * keep nothing of what they are given, so no order of calls matters and an earlier call does not
 * change a later answer. Most return a fixed value; getMessage and beginPaint also overwrite their
 * output argument, and adjustWindowRect hands back its input.
 */
#include "platform/template/TemplateWindowSystem.h"

// Each answer is the one a window system gives when the thing asked for does not exist: a
// failure, a null handle, an empty rectangle, nothing held down.
namespace platform {

bool CTemplateWindowSystem::registerClass(const WindowClass&) {
    return false;
}

IconHandle CTemplateWindowSystem::loadIcon(InstanceHandle, const ResourceName&) {
    return nullptr;
}

// No window procedure is called, so createParam reaches nobody and stays the caller's to release.
WindowHandle CTemplateWindowSystem::createWindow(std::uint32_t, const std::string&, const std::string&,
                                                 std::uint32_t, std::int32_t, std::int32_t, std::int32_t,
                                                 std::int32_t, WindowHandle, InstanceHandle, void*) {
    return nullptr;
}

bool CTemplateWindowSystem::destroyWindow(WindowHandle) {
    return false;
}

LResult CTemplateWindowSystem::defWindowProc(WindowHandle, std::uint32_t, WParam, LParam) {
    return 0;
}

// False tells the caller that the value was not taken; getProp and removeProp therefore answer
// null even for a name just set.
bool CTemplateWindowSystem::setProp(WindowHandle, std::string_view, void*) {
    return false;
}

void* CTemplateWindowSystem::getProp(WindowHandle, std::string_view) {
    return nullptr;
}

void* CTemplateWindowSystem::removeProp(WindowHandle, std::string_view) {
    return nullptr;
}

bool CTemplateWindowSystem::showWindow(WindowHandle, std::int32_t) {
    return false;
}

void CTemplateWindowSystem::updateWindow(WindowHandle) {}

bool CTemplateWindowSystem::setWindowText(WindowHandle, const std::string&) {
    return false;
}

bool CTemplateWindowSystem::setWindowPos(WindowHandle, WindowHandle, std::int32_t, std::int32_t, std::int32_t,
                                         std::int32_t, std::uint32_t) {
    return false;
}

Rect CTemplateWindowSystem::getWindowRect(WindowHandle) {
    return {};
}

Rect CTemplateWindowSystem::getClientRect(WindowHandle) {
    return {};
}

// Without a frame the outer rectangle equals the client area: {0, 0, 640, 480} comes back
// unchanged, in line with the empty extents of getFrameExtents.
Rect CTemplateWindowSystem::adjustWindowRect(const Rect& client, std::uint32_t, bool, std::uint32_t) {
    return client;
}

Rect CTemplateWindowSystem::getFrameExtents(WindowHandle) {
    return {};
}

std::uint32_t CTemplateWindowSystem::getWindowStyle(WindowHandle) {
    return 0;
}

// The new style is dropped, and getWindowStyle still answers 0 afterwards.
std::uint32_t CTemplateWindowSystem::setWindowStyle(WindowHandle, std::uint32_t) {
    return 0;
}

std::uint32_t CTemplateWindowSystem::getWindowExStyle(WindowHandle) {
    return 0;
}

std::uint32_t CTemplateWindowSystem::setWindowExStyle(WindowHandle, std::uint32_t) {
    return 0;
}

bool CTemplateWindowSystem::setWindowRegion(WindowHandle, std::optional<Rect>, bool) {
    return false;
}

bool CTemplateWindowSystem::layeredAttributesSupported() {
    return false;
}

bool CTemplateWindowSystem::setLayeredAttributes(WindowHandle, std::uint32_t, std::uint8_t, std::uint32_t) {
    return false;
}

WindowHandle CTemplateWindowSystem::setCapture(WindowHandle) {
    return nullptr;
}

bool CTemplateWindowSystem::releaseCapture() {
    return false;
}

WindowHandle CTemplateWindowSystem::getCapture() {
    return nullptr;
}

bool CTemplateWindowSystem::isKeyDown(std::int32_t) {
    return false;
}

Point CTemplateWindowSystem::getCursorPos() {
    return {};
}

// The answer is 0 whichever metric is asked for, so a caller must not divide by it unchecked.
std::int32_t CTemplateWindowSystem::systemMetric(SystemMetric) {
    return 0;
}

Rect CTemplateWindowSystem::getWorkArea() {
    return {};
}

// A font height worked out from this comes to 0 as well: 12 points give 12 * 0 / 72 = 0.
std::int32_t CTemplateWindowSystem::logicalPixelsPerInchY() {
    return 0;
}

// The list is empty, without even a made-up primary monitor, so callers must not take a first
// element for granted.
std::vector<MonitorInfo> CTemplateWindowSystem::monitors() {
    return {};
}

// 0 matches none of the button results of a Win32 message box, so it cannot be read as the
// player's choice.
std::int32_t CTemplateWindowSystem::messageBox(WindowHandle, const std::string&, const std::string&,
                                               std::uint32_t) {
    return 0;
}

// With no queue there is nothing to wait for: the loop ends at once, as on WM_QUIT with a
// failure's exit code.
bool CTemplateWindowSystem::getMessage(Message& out) {
    // Resets the whole message first, so that nothing from an earlier use of the caller's object
    // remains beside the quit.
    out = Message{};
    out.message = WM_QUIT;
    out.wParam = 1;
    return false;
}

bool CTemplateWindowSystem::translateMessage(const Message&) {
    return false;
}

LResult CTemplateWindowSystem::dispatchMessage(const Message&) {
    return 0;
}

// Nothing is queued, so getMessage goes on reporting WM_QUIT whatever was posted.
bool CTemplateWindowSystem::postMessage(WindowHandle, std::uint32_t, WParam, LParam) {
    return false;
}

LResult CTemplateWindowSystem::sendMessage(WindowHandle, std::uint32_t, WParam, LParam) {
    return 0;
}

// The exit code is dropped: after postQuitMessage(0), getMessage still reports 1.
void CTemplateWindowSystem::postQuitMessage(std::int32_t) {}

// The procedure is never called, and 0 is the id that stands for no timer.
std::uintptr_t CTemplateWindowSystem::setTimer(WindowHandle, std::uintptr_t, std::uint32_t, TimerProc) {
    return 0;
}

bool CTemplateWindowSystem::killTimer(WindowHandle, std::uintptr_t) {
    return false;
}

// Clears the caller's structure so that it holds no leftovers from an earlier paint; endPaint then
// has nothing to release.
void CTemplateWindowSystem::beginPaint(WindowHandle, PaintInfo& paint) {
    paint = PaintInfo{};
}

void CTemplateWindowSystem::endPaint(WindowHandle, const PaintInfo&) {}

void CTemplateWindowSystem::copyToWindow(WindowHandle, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                         const CSurface&, std::int32_t, std::int32_t) {}

bool CTemplateWindowSystem::addIconResource(const ResourceName&, const CSurface&) {
    return false;
}

std::uint32_t CTemplateWindowSystem::joystickDeviceCount() {
    return 0;
}

// The state is left untouched, so a caller must look at the result before reading it.
JoystickResult CTemplateWindowSystem::getJoystickPosition(std::uint32_t, CJoystickState&) {
    return JoystickResult::NoDriver;
}

} // namespace platform
