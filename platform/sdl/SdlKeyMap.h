#pragma once

#include <cstdint>

// Translation of SDL's key identification into the window system's
// virtual-key codes, which is what key messages carry in wParam.
namespace platform::sdl {

// The virtual-key code of a key, from its SDL key code (which follows the
// keyboard layout) and scan code (the key's place on the keyboard). Letters
// give the codes of the capitals, the digit row 48 to 57 and the numeric
// keypad's digits 96 to 105 whatever the lock state; both Shift keys give 16,
// both Control keys 17, both Alt keys 18. 0 for a key without a code.
std::uint32_t virtualKeyFromSdl(std::int32_t keyCode, std::int32_t scanCode);

} // namespace platform::sdl
