/*
 * Turns an SDL key into a virtual-key code with two lookups. The scan code is tried first, for
 * keys that must be known by their place; if that gives 0, the key code decides, so letters and
 * punctuation follow the keyboard layout. Both lookups are stateless, and 0 means "not found" in
 * each, which is why no key may be mapped to 0.
 */
#include "platform/sdl/SdlKeyMap.h"

#include <SDL2/SDL.h>

namespace platform::sdl {

namespace {

// Keys recognised by their place on the keyboard: the numeric keypad, whose
// key codes change with the lock state, and the function keys.
std::uint32_t virtualKeyFromScanCode(SDL_Scancode scan) {
    // Relies on SDL numbering keypad 1 to 9 in sequence: keypad 5 is 4 past KP_1 and gives 101.
    // Keypad 0 comes after 9 in SDL's order, so it has its own case below.
    if (scan >= SDL_SCANCODE_KP_1 && scan <= SDL_SCANCODE_KP_9) {
        return 97 + static_cast<std::uint32_t>(scan - SDL_SCANCODE_KP_1);
    }
    if (scan >= SDL_SCANCODE_F1 && scan <= SDL_SCANCODE_F12) {
        return 112 + static_cast<std::uint32_t>(scan - SDL_SCANCODE_F1);
    }
    // SDL's scan codes for F13 to F24 don't follow directly on F12, so they need a second range,
    // though the results run on: F12 gives 123 and F13 gives 124.
    if (scan >= SDL_SCANCODE_F13 && scan <= SDL_SCANCODE_F24) {
        return 124 + static_cast<std::uint32_t>(scan - SDL_SCANCODE_F13);
    }
    switch (scan) {
    case SDL_SCANCODE_KP_0:
        return 96;
    case SDL_SCANCODE_KP_MULTIPLY:
        return 106;
    case SDL_SCANCODE_KP_PLUS:
        return 107;
    case SDL_SCANCODE_KP_MINUS:
        return 109;
    case SDL_SCANCODE_KP_PERIOD:
        return 110;
    case SDL_SCANCODE_KP_DIVIDE:
        return 111;
    // Gives the same code as the main Return key, so the two can't be told apart by the result.
    case SDL_SCANCODE_KP_ENTER:
        return 13;
    default:
        return 0;
    }
}

std::uint32_t virtualKeyFromKeyCode(SDL_Keycode key) {
    // SDL's letter key codes are the lower-case characters, so the offset is applied to the
    // capital: SDLK_c is 2 past SDLK_a and gives 67, 'C'.
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + static_cast<std::uint32_t>(key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + static_cast<std::uint32_t>(key - SDLK_0);
    }
    switch (key) {
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_CLEAR:
        return 12;
    case SDLK_RETURN:
        return 13;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return 17;
    case SDLK_LALT:
    case SDLK_RALT:
        return 18;
    case SDLK_PAUSE:
        return 19;
    case SDLK_CAPSLOCK:
        return 20;
    case SDLK_ESCAPE:
        return 27;
    case SDLK_SPACE:
        return 32;
    case SDLK_PAGEUP:
        return 33;
    case SDLK_PAGEDOWN:
        return 34;
    case SDLK_END:
        return 35;
    case SDLK_HOME:
        return 36;
    case SDLK_LEFT:
        return 37;
    case SDLK_UP:
        return 38;
    case SDLK_RIGHT:
        return 39;
    case SDLK_DOWN:
        return 40;
    case SDLK_PRINTSCREEN:
        return 44;
    case SDLK_INSERT:
        return 45;
    case SDLK_DELETE:
        return 46;
    case SDLK_LGUI:
        return 91;
    case SDLK_RGUI:
        return 92;
    case SDLK_APPLICATION:
        return 93;
    case SDLK_NUMLOCKCLEAR:
        return 144;
    case SDLK_SCROLLLOCK:
        return 145;
    case SDLK_SEMICOLON:
        return 186;
    case SDLK_EQUALS:
        return 187;
    case SDLK_COMMA:
        return 188;
    case SDLK_MINUS:
        return 189;
    case SDLK_PERIOD:
        return 190;
    case SDLK_SLASH:
        return 191;
    case SDLK_BACKQUOTE:
        return 192;
    case SDLK_LEFTBRACKET:
        return 219;
    case SDLK_BACKSLASH:
        return 220;
    case SDLK_RIGHTBRACKET:
        return 221;
    case SDLK_QUOTE:
        return 222;
    default:
        return 0;
    }
}

} // namespace

std::uint32_t virtualKeyFromSdl(std::int32_t keyCode, std::int32_t scanCode) {
    const std::uint32_t byPlace = virtualKeyFromScanCode(static_cast<SDL_Scancode>(scanCode));
    // The place must win: with the key code asked first, the keypad's digits would find no entry
    // there and come back as 0.
    if (byPlace != 0) {
        return byPlace;
    }
    return virtualKeyFromKeyCode(static_cast<SDL_Keycode>(keyCode));
}

} // namespace platform::sdl
