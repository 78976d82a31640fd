#pragma once

#include <cstdint>

// Virtual-key codes, as key messages carry them in wParam and the key-state
// query takes them. Letters are their capitals ('A' to 'Z'), the digit row is
// '0' to '9' (48 to 57).
namespace platform {

inline constexpr std::int32_t VK_LBUTTON = 0x01;
inline constexpr std::int32_t VK_RBUTTON = 0x02;
inline constexpr std::int32_t VK_MBUTTON = 0x04;
inline constexpr std::int32_t VK_BACK = 0x08;
inline constexpr std::int32_t VK_TAB = 0x09;
inline constexpr std::int32_t VK_RETURN = 0x0D;
inline constexpr std::int32_t VK_SHIFT = 0x10;
inline constexpr std::int32_t VK_CONTROL = 0x11;
inline constexpr std::int32_t VK_MENU = 0x12; // Alt
inline constexpr std::int32_t VK_PAUSE = 0x13;
inline constexpr std::int32_t VK_CAPITAL = 0x14;
inline constexpr std::int32_t VK_ESCAPE = 0x1B;
inline constexpr std::int32_t VK_SPACE = 0x20;
inline constexpr std::int32_t VK_PRIOR = 0x21; // Page Up
inline constexpr std::int32_t VK_NEXT = 0x22;  // Page Down
inline constexpr std::int32_t VK_END = 0x23;
inline constexpr std::int32_t VK_HOME = 0x24;
inline constexpr std::int32_t VK_LEFT = 0x25;
inline constexpr std::int32_t VK_UP = 0x26;
inline constexpr std::int32_t VK_RIGHT = 0x27;
inline constexpr std::int32_t VK_DOWN = 0x28;
inline constexpr std::int32_t VK_INSERT = 0x2D;
inline constexpr std::int32_t VK_DELETE = 0x2E;
inline constexpr std::int32_t VK_0 = 0x30;       // '0'; the digit row runs to VK_0 + 9
inline constexpr std::int32_t VK_A = 0x41;       // 'A'; the letters run to VK_A + 25
inline constexpr std::int32_t VK_NUMPAD0 = 0x60; // the keypad digits run to VK_NUMPAD0 + 9
inline constexpr std::int32_t VK_MULTIPLY = 0x6A;
inline constexpr std::int32_t VK_ADD = 0x6B;
inline constexpr std::int32_t VK_SUBTRACT = 0x6D;
inline constexpr std::int32_t VK_DECIMAL = 0x6E;
inline constexpr std::int32_t VK_DIVIDE = 0x6F;
inline constexpr std::int32_t VK_F1 = 0x70; // the function keys run to VK_F1 + 23 (F24)
inline constexpr std::int32_t VK_F4 = 0x73;
inline constexpr std::int32_t VK_F10 = 0x79;
inline constexpr std::int32_t VK_LSHIFT = 0xA0;
inline constexpr std::int32_t VK_RSHIFT = 0xA1;
inline constexpr std::int32_t VK_LCONTROL = 0xA2;
inline constexpr std::int32_t VK_RCONTROL = 0xA3;
inline constexpr std::int32_t VK_LMENU = 0xA4;
inline constexpr std::int32_t VK_RMENU = 0xA5;

} // namespace platform
