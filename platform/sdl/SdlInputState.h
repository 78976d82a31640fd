#pragma once

#include <cstdint>

// The key and button state that travels with each message (Message::inputState):
// which modifier keys and mouse buttons were held when the message's event
// happened, so that a question asked while the message is handled gets the
// answer of that moment, not of a later one.
namespace platform::sdl {

namespace inputbit {
inline constexpr std::uint32_t LeftShift = 1u << 0;
inline constexpr std::uint32_t RightShift = 1u << 1;
inline constexpr std::uint32_t LeftControl = 1u << 2;
inline constexpr std::uint32_t RightControl = 1u << 3;
inline constexpr std::uint32_t LeftAlt = 1u << 4;
inline constexpr std::uint32_t RightAlt = 1u << 5;
inline constexpr std::uint32_t LeftButton = 1u << 6;
inline constexpr std::uint32_t RightButton = 1u << 7;
inline constexpr std::uint32_t MiddleButton = 1u << 8;

inline constexpr std::uint32_t Shift = LeftShift | RightShift;
inline constexpr std::uint32_t Control = LeftControl | RightControl;
inline constexpr std::uint32_t Alt = LeftAlt | RightAlt;
inline constexpr std::uint32_t Modifiers = Shift | Control | Alt;
inline constexpr std::uint32_t Buttons = LeftButton | RightButton | MiddleButton;
} // namespace inputbit

// The modifier bits of an SDL modifier mask (SDL_Keymod).
std::uint32_t modifierBitsFromSdl(std::uint32_t sdlMods);
// The button bits of an SDL button mask (SDL_BUTTON_LMASK and the others).
std::uint32_t buttonBitsFromSdl(std::uint32_t sdlButtons);
// The button bit of one SDL button number, 0 for the others.
std::uint32_t buttonBitFromSdl(std::uint8_t sdlButton);

// What a held-key question about a modifier key or a mouse button answers in
// that state; nothing when the virtual key is not one the state records.
enum class HeldAnswer { Held, NotHeld, NotRecorded };
HeldAnswer heldInState(std::uint32_t state, std::int32_t virtualKey);

// The MK_ flags of a mouse message in that state.
std::uintptr_t mouseKeyFlags(std::uint32_t state);

} // namespace platform::sdl
