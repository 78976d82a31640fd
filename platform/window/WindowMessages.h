#pragma once

#include <cstdint>

#include "platform/window/WindowTypes.h"

// Window message numbers and the packing of their parameters. The numbers are
// those of the classic window system, so a message means the same whichever
// backend produced it.
namespace platform {

inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_CREATE = 0x0001; // lParam: CreateRecord*
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_MOVE = 0x0003; // lParam: client origin, signed 16-bit x | y << 16
inline constexpr std::uint32_t WM_SIZE = 0x0005; // wParam: SIZE_ kind; lParam: client width | height << 16
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;
inline constexpr std::uint32_t WM_SETFOCUS = 0x0007;  // wParam: window that lost the focus
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008; // wParam: window that gets the focus
inline constexpr std::uint32_t WM_SETTEXT = 0x000C;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012; // wParam: exit code
inline constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr std::uint32_t WM_SHOWWINDOW = 0x0018; // wParam: 1 shown, 0 hidden
inline constexpr std::uint32_t WM_ACTIVATEAPP = 0x001C;
inline constexpr std::uint32_t WM_GETMINMAXINFO = 0x0024; // lParam: MinMaxInfo*
inline constexpr std::uint32_t WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr std::uint32_t WM_NCCREATE =
    0x0081; // lParam: CreateRecord*; the default answer 1 lets creation go on
inline constexpr std::uint32_t WM_NCDESTROY = 0x0082;
inline constexpr std::uint32_t WM_KEYDOWN =
    0x0100; // wParam: virtual-key code; lParam: repeat count, scan code, flags
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;       // wParam: character code
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104; // keys with Alt held, and F10
inline constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr std::uint32_t WM_SYSCHAR = 0x0106;
inline constexpr std::uint32_t WM_SYSCOMMAND = 0x0112; // wParam: SC_ command
// wParam: ICON_SMALL or ICON_BIG, lParam: the IconHandle; the result is the previous one.
inline constexpr std::uint32_t WM_SETICON = 0x0080;
inline constexpr std::uint32_t WM_TIMER = 0x0113; // wParam: timer id
inline constexpr std::uint32_t WM_MOUSEMOVE =
    0x0200; // wParam: MK_ flags; lParam: client x | y << 16, signed 16-bit each
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A; // wParam high half: signed wheel delta
inline constexpr std::uint32_t WM_SIZING =
    0x0214; // wParam: WMSZ_ edge; lParam: Rect* of the proposed window rectangle
inline constexpr std::uint32_t WM_CAPTURECHANGED = 0x0215;
inline constexpr std::uint32_t WM_MOVING = 0x0216;
inline constexpr std::uint32_t WM_USER = 0x0400;

// The music player's notice: wParam is one of the MCI_NOTIFY_ values, lParam the device id.
inline constexpr std::uint32_t MM_MCINOTIFY = 0x03B9;
inline constexpr WParam MCI_NOTIFY_SUCCESSFUL = 0x0001;
inline constexpr WParam MCI_NOTIFY_SUPERSEDED = 0x0002;
inline constexpr WParam MCI_NOTIFY_ABORTED = 0x0004;
inline constexpr WParam MCI_NOTIFY_FAILURE = 0x0008;

// WM_SETICON kinds (wParam).
inline constexpr WParam ICON_SMALL = 0;
inline constexpr WParam ICON_BIG = 1;

// WM_SIZE kinds (wParam).
inline constexpr WParam SIZE_RESTORED = 0;
inline constexpr WParam SIZE_MINIMIZED = 1;
inline constexpr WParam SIZE_MAXIMIZED = 2;

// WM_SIZING edges (wParam).
inline constexpr WParam WMSZ_LEFT = 1;
inline constexpr WParam WMSZ_RIGHT = 2;
inline constexpr WParam WMSZ_TOP = 3;
inline constexpr WParam WMSZ_TOPLEFT = 4;
inline constexpr WParam WMSZ_TOPRIGHT = 5;
inline constexpr WParam WMSZ_BOTTOM = 6;
inline constexpr WParam WMSZ_BOTTOMLEFT = 7;
inline constexpr WParam WMSZ_BOTTOMRIGHT = 8;

// WM_SYSCOMMAND commands (wParam; the low four bits are the system's own).
inline constexpr WParam SC_SIZE = 0xF000;
inline constexpr WParam SC_MOVE = 0xF010;
inline constexpr WParam SC_MINIMIZE = 0xF020;
inline constexpr WParam SC_MAXIMIZE = 0xF030;
inline constexpr WParam SC_CLOSE = 0xF060;
inline constexpr WParam SC_KEYMENU = 0xF100;
inline constexpr WParam SC_RESTORE = 0xF120;

// Mouse message key flags (wParam).
inline constexpr WParam MK_LBUTTON = 0x0001;
inline constexpr WParam MK_RBUTTON = 0x0002;
inline constexpr WParam MK_SHIFT = 0x0004;
inline constexpr WParam MK_CONTROL = 0x0008;
inline constexpr WParam MK_MBUTTON = 0x0010;

// Parameter packing: two 16-bit halves in one parameter.
constexpr LParam makeLParam(std::int32_t low, std::int32_t high) {
    return static_cast<LParam>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(low)) |
                               (static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16));
}
constexpr WParam makeWParam(std::int32_t low, std::int32_t high) {
    return static_cast<WParam>(makeLParam(low, high)) & 0xFFFFFFFFu;
}
// The halves read unsigned (sizes).
constexpr std::uint32_t loWord(std::uintptr_t value) {
    return static_cast<std::uint32_t>(value & 0xFFFFu);
}
constexpr std::uint32_t hiWord(std::uintptr_t value) {
    return static_cast<std::uint32_t>((value >> 16) & 0xFFFFu);
}
// The halves read as signed 16-bit numbers (coordinates, which may be negative while the mouse is captured).
constexpr std::int32_t xFromLParam(LParam lParam) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(loWord(static_cast<std::uintptr_t>(lParam))));
}
constexpr std::int32_t yFromLParam(LParam lParam) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(hiWord(static_cast<std::uintptr_t>(lParam))));
}

// Pointer-carrying messages pass the address in lParam.
template <typename T> T* pointerFromLParam(LParam lParam) {
    return reinterpret_cast<T*>(lParam);
}
template <typename T> LParam lParamFromPointer(T* pointer) {
    return reinterpret_cast<LParam>(pointer);
}

} // namespace platform
