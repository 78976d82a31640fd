/*
 * Translates SDL modifier and mouse button state into one word of inputbit flags, and answers
 * questions from that word in the window system's terms. The FromSdl functions build the bits;
 * heldInState and mouseKeyFlags read them back. Modifiers and buttons occupy separate bits, so
 * both results can be joined with OR into a single state. Nothing here keeps state or asks SDL for
 * the current one.
 */
#include "platform/sdl/SdlInputState.h"

#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"

#include <SDL2/SDL.h>

namespace platform::sdl {

// Left and right keys stay apart here. Lock states such as KMOD_NUM have no bit and drop out, so
// KMOD_LCTRL | KMOD_NUM gives just LeftControl, 4.
std::uint32_t modifierBitsFromSdl(std::uint32_t sdlMods) {
    std::uint32_t bits = 0;
    if ((sdlMods & KMOD_LSHIFT) != 0) {
        bits |= inputbit::LeftShift;
    }
    if ((sdlMods & KMOD_RSHIFT) != 0) {
        bits |= inputbit::RightShift;
    }
    if ((sdlMods & KMOD_LCTRL) != 0) {
        bits |= inputbit::LeftControl;
    }
    if ((sdlMods & KMOD_RCTRL) != 0) {
        bits |= inputbit::RightControl;
    }
    if ((sdlMods & KMOD_LALT) != 0) {
        bits |= inputbit::LeftAlt;
    }
    if ((sdlMods & KMOD_RALT) != 0) {
        bits |= inputbit::RightAlt;
    }
    return bits;
}

// SDL's mask order is left, middle, right, unlike inputbit's, so a plain shift would swap two
// buttons. Mask 5, left and right, gives 64 + 128 = 192.
std::uint32_t buttonBitsFromSdl(std::uint32_t sdlButtons) {
    std::uint32_t bits = 0;
    if ((sdlButtons & SDL_BUTTON_LMASK) != 0) {
        bits |= inputbit::LeftButton;
    }
    if ((sdlButtons & SDL_BUTTON_RMASK) != 0) {
        bits |= inputbit::RightButton;
    }
    if ((sdlButtons & SDL_BUTTON_MMASK) != 0) {
        bits |= inputbit::MiddleButton;
    }
    return bits;
}

// Takes a button number, not a mask: 3 is the right button here, but as a mask it would mean left
// and middle.
std::uint32_t buttonBitFromSdl(std::uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return inputbit::LeftButton;
    case SDL_BUTTON_RIGHT:
        return inputbit::RightButton;
    case SDL_BUTTON_MIDDLE:
        return inputbit::MiddleButton;
    default:
        return 0;
    }
}

HeldAnswer heldInState(std::uint32_t state, std::int32_t virtualKey) {
    std::uint32_t bits = 0;
    switch (virtualKey) {
    case VK_SHIFT:
        bits = inputbit::Shift;
        break;
    case VK_LSHIFT:
        bits = inputbit::LeftShift;
        break;
    case VK_RSHIFT:
        bits = inputbit::RightShift;
        break;
    case VK_CONTROL:
        bits = inputbit::Control;
        break;
    case VK_LCONTROL:
        bits = inputbit::LeftControl;
        break;
    case VK_RCONTROL:
        bits = inputbit::RightControl;
        break;
    case VK_MENU:
        bits = inputbit::Alt;
        break;
    case VK_LMENU:
        bits = inputbit::LeftAlt;
        break;
    case VK_RMENU:
        bits = inputbit::RightAlt;
        break;
    case VK_LBUTTON:
        bits = inputbit::LeftButton;
        break;
    case VK_RBUTTON:
        bits = inputbit::RightButton;
        break;
    case VK_MBUTTON:
        bits = inputbit::MiddleButton;
        break;
    default:
        return HeldAnswer::NotRecorded;
    }
    // A two-sided mask matches when either side is down: with state 2, RightShift, VK_SHIFT is
    // Held and VK_LSHIFT is NotHeld.
    return (state & bits) != 0 ? HeldAnswer::Held : HeldAnswer::NotHeld;
}

// Sides merge and Alt is left out, as there is no MK_ flag for it. LeftButton with RightShift,
// state 66, gives MK_LBUTTON | MK_SHIFT, 5.
std::uintptr_t mouseKeyFlags(std::uint32_t state) {
    std::uintptr_t flags = 0;
    if ((state & inputbit::LeftButton) != 0) {
        flags |= MK_LBUTTON;
    }
    if ((state & inputbit::RightButton) != 0) {
        flags |= MK_RBUTTON;
    }
    if ((state & inputbit::Shift) != 0) {
        flags |= MK_SHIFT;
    }
    if ((state & inputbit::Control) != 0) {
        flags |= MK_CONTROL;
    }
    if ((state & inputbit::MiddleButton) != 0) {
        flags |= MK_MBUTTON;
    }
    return flags;
}

} // namespace platform::sdl
