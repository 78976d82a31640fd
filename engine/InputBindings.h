#pragma once

#include <array>
#include <cstdint>

#include "engine/KeyCodes.h"

// The game's input bindings in one place: which keys, with and without a held modifier, and
// which joystick buttons ask for which action.

enum class InputAction {
    MoveLeft,
    MoveRight,
    SoftDrop,
    RotateLeft,
    RotateRight,
    SlideLeft,
    SlideRight,
    HardDrop,
    Pause,
    CycleNextMode,
    CycleCellStyle,
    CycleShadowMode,
    ClearBest,
    Quit,
    ToggleKeyLog,
    ToggleSysInfo,
    CycleFrameStyle,
};

struct CKeyBinding {
    static constexpr std::size_t MaxKeys = 4;
    InputAction action;
    std::array<std::uint32_t, MaxKeys> plain;    // without Shift or Control; 0 ends the list
    std::array<std::uint32_t, MaxKeys> modified; // with Shift or Control held
};

namespace input_binding_table {
using namespace key_code;
// Within one modifier state no key belongs to two actions, except Tab, which the game asks
// before any other binding.
inline constexpr std::array<CKeyBinding, 17> Keys{{
    {InputAction::MoveLeft, {Left, Digit4}, {}},
    {InputAction::MoveRight, {Right, Digit5}, {}},
    {InputAction::SoftDrop, {Down, Digit9}, {}},
    {InputAction::RotateLeft, {Z, Enter, Digit1}, {}},
    {InputAction::RotateRight, {X, Space, Digit2}, {}},
    {InputAction::SlideLeft, {A, Digit7}, {Left}},
    {InputAction::SlideRight, {S, Digit8}, {Right}},
    {InputAction::HardDrop, {Up, D, C, Digit6}, {Up, Down, Space}},
    {InputAction::Pause, {Escape, Backspace, Digit3}, {}},
    {InputAction::CycleNextMode, {T}, {Digit6}},
    {InputAction::CycleCellStyle, {E, Delete}, {Digit4}},
    {InputAction::CycleShadowMode, {R, Insert}, {Digit5}},
    {InputAction::ClearBest, {O}, {Digit9}},
    {InputAction::Quit, {}, {Digit7, Q}},
    {InputAction::ToggleKeyLog, {}, {Digit8, P}},
    {InputAction::ToggleSysInfo, {}, {Digit3}},
    // Tab cycles the window frame style with or without a modifier.
    {InputAction::CycleFrameStyle, {Tab}, {Tab}},
}};
} // namespace input_binding_table

// Joystick buttons, numbered from 1 as the device reports them; button n is bit n - 1 of the
// record's button mask.
namespace joystick_button {
inline constexpr int RotateLeft = 1;
inline constexpr int RotateRight = 2;
inline constexpr int CycleCellStyle = 3;
inline constexpr int Slide = 4; // held: the stick slides to the wall, and down drops hard
inline constexpr int SlideLeft = 5;
inline constexpr int SlideRight = 6;
inline constexpr int CycleShadowMode = 7;
inline constexpr int CycleNextMode = 8;
inline constexpr int Pause = 9;
inline constexpr int PauseToo = 10;

constexpr std::uint32_t bit(int button) {
    return 1U << (button - 1);
}
} // namespace joystick_button

// Whether the key asks for the action with this modifier code (Shift and Control count alike
// as held, any other code as none).
bool isBoundTo(InputAction action, std::uint32_t key, std::uint32_t modifier);
