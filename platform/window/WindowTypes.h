#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

// The plain types that pass through the window-system interface: handles, the
// parameters of a window message, points, rectangles and the records that some
// messages point to. Sizes and layouts follow the classic window system, so a
// message's parameters mean the same on every backend.
namespace platform {

// A window. The backend chooses the values; null is "no window".
struct CWindowObject;
using WindowHandle = CWindowObject*;
// The program module whose resources (icons) a window class uses; null is the program itself.
struct CModuleObject;
using InstanceHandle = CModuleObject*;
// An icon loaded from the program's resources; null is "no icon".
struct CIconObject;
using IconHandle = CIconObject*;

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// The window procedure of a window class: every message of its windows goes through it.
using WindowProc = LResult (*)(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);
// A timer procedure: called from dispatchMessage with (window, WM_TIMER, timer id, time in ms).
using TimerProc = void (*)(WindowHandle window, std::uint32_t message, std::uintptr_t timerId,
                           std::uint32_t time);

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom lie just outside the rectangle.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The area two rectangles share; 0 where they do not overlap.
inline std::int64_t overlapArea(const Rect& a, const Rect& b) {
    const std::int64_t width = std::int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
    const std::int64_t height = std::int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// One queued message as getMessage hands it out and dispatchMessage takes it back.
struct Message {
    WindowHandle window = nullptr;
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    std::uint32_t time = 0; // tick count when the message was queued
    Point cursor;           // pointer position on the screen when the message was queued
    // Set by the backend; callers pass it on untouched. A WM_TIMER of a timer
    // with a procedure carries it here, and dispatchMessage calls it.
    TimerProc timerProc = nullptr;
    // Set by the backend: the key and button state that came with the message's
    // event, which the key-state queries answer while the message is dispatched.
    std::uint32_t inputState = 0;
};

// The record that WM_NCCREATE and WM_CREATE point to in lParam. The creation
// parameter comes first, as window procedures rely on.
struct CreateRecord {
    void* createParam = nullptr;
    InstanceHandle instance = nullptr;
    WindowHandle parent = nullptr;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t y = 0;
    std::int32_t x = 0;
    std::uint32_t style = 0;
    const char* title = nullptr;
    const char* className = nullptr;
    std::uint32_t exStyle = 0;
};

// The record that WM_GETMINMAXINFO points to in lParam; the window may change
// every member but the reserved one.
struct MinMaxInfo {
    Point reserved;
    Point maxSize;
    Point maxPosition;
    Point minTrackSize;
    Point maxTrackSize;
};

// Filled by beginPaint, handed back to endPaint.
struct PaintInfo {
    Rect paintArea;     // the part of the client area that needed painting
    bool erase = false; // whether the background should be erased
};

// The name of a resource: either a small number or a text.
struct ResourceName {
    std::uint16_t number = 0; // used when text is empty and number is not 0
    std::string text;

    static ResourceName fromNumber(std::uint16_t n) { return ResourceName{n, {}}; }
    static ResourceName fromText(std::string t) { return ResourceName{0, std::move(t)}; }
    bool isNumber() const { return text.empty() && number != 0; }
    friend bool operator==(const ResourceName&, const ResourceName&) = default;
};

// The description of a window class.
struct WindowClass {
    std::uint32_t style = 0; // CS_ flags
    WindowProc procedure = nullptr;
    InstanceHandle instance = nullptr;
    IconHandle icon = nullptr;      // large icon, or null
    IconHandle smallIcon = nullptr; // small icon, or null
    bool arrowCursor = true;        // the standard arrow pointer over the client area
    bool eraseBackground = false;   // false: the system never erases the client area
    std::string className;
};

} // namespace platform
