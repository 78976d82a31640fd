#pragma once

#include <cstdint>

// Virtual-key codes of the keys the game binds. Letters use the capital letter's code, digits the
// main keyboard's digit row (not the numeric keypad).
namespace key_code {
inline constexpr std::uint32_t Backspace = 8;
inline constexpr std::uint32_t Tab = 9; // cycles the window frame style; handled by the game
inline constexpr std::uint32_t Enter = 13;
inline constexpr std::uint32_t Escape = 27;
inline constexpr std::uint32_t Space = 32;
inline constexpr std::uint32_t Left = 37;
inline constexpr std::uint32_t Up = 38;
inline constexpr std::uint32_t Right = 39;
inline constexpr std::uint32_t Down = 40;
inline constexpr std::uint32_t Insert = 45;
inline constexpr std::uint32_t Delete = 46;
inline constexpr std::uint32_t Digit1 = 49;
inline constexpr std::uint32_t Digit2 = 50;
inline constexpr std::uint32_t Digit3 = 51;
inline constexpr std::uint32_t Digit4 = 52;
inline constexpr std::uint32_t Digit5 = 53;
inline constexpr std::uint32_t Digit6 = 54;
inline constexpr std::uint32_t Digit7 = 55;
inline constexpr std::uint32_t Digit8 = 56;
inline constexpr std::uint32_t Digit9 = 57;
inline constexpr std::uint32_t A = 65;
inline constexpr std::uint32_t C = 67;
inline constexpr std::uint32_t D = 68;
inline constexpr std::uint32_t E = 69;
inline constexpr std::uint32_t O = 79;
inline constexpr std::uint32_t P = 80;
inline constexpr std::uint32_t Q = 81;
inline constexpr std::uint32_t R = 82;
inline constexpr std::uint32_t S = 83;
inline constexpr std::uint32_t T = 84;
inline constexpr std::uint32_t X = 88;
inline constexpr std::uint32_t Z = 90;
} // namespace key_code

// Modifier code reported with a key: Shift, else Control, else none.
namespace key_modifier {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t Shift = 16;
inline constexpr std::uint32_t Control = 17;
} // namespace key_modifier
