// The modifier state that travels with each message: SDL's modifier mask into our bits, and
// the held-key answers for the sided and the plain modifier keys. The real keys of both sides
// are pressed on an X server in SdlInputTest.

#include "platform/sdl/SdlInputState.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/window/VirtualKeys.h"

using namespace platform;
using namespace platform::sdl;

namespace {

TEST(SdlInputState, EachSdlModifierBitBecomesTheBitOfItsOwnSide) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {KMOD_LSHIFT, inputbit::LeftShift},
        {KMOD_RSHIFT, inputbit::RightShift},
        {KMOD_LCTRL, inputbit::LeftControl},
        {KMOD_RCTRL, inputbit::RightControl},
        {KMOD_LALT, inputbit::LeftAlt},
        {KMOD_RALT, inputbit::RightAlt},
        {KMOD_RSHIFT | KMOD_RCTRL | KMOD_LALT,
         inputbit::RightShift | inputbit::RightControl | inputbit::LeftAlt},
        {KMOD_NUM | KMOD_CAPS | KMOD_GUI, 0},
    };
    for (const auto& [sdlMods, bits] : cases) {
        EXPECT_EQ(modifierBitsFromSdl(sdlMods), bits) << "SDL modifiers " << std::hex << sdlMods;
    }
}

TEST(SdlInputState, ARightHandKeyIsHeldAsItselfAndAsThePlainKeyOnly) {
    struct {
        std::uint32_t state;
        std::int32_t key;
        HeldAnswer answer;
    } const cases[] = {
        {inputbit::RightShift, VK_RSHIFT, HeldAnswer::Held},
        {inputbit::RightShift, VK_SHIFT, HeldAnswer::Held},
        {inputbit::RightShift, VK_LSHIFT, HeldAnswer::NotHeld},
        {inputbit::RightControl, VK_RCONTROL, HeldAnswer::Held},
        {inputbit::RightControl, VK_CONTROL, HeldAnswer::Held},
        {inputbit::RightControl, VK_LCONTROL, HeldAnswer::NotHeld},
        {inputbit::LeftShift | inputbit::LeftControl, VK_RSHIFT, HeldAnswer::NotHeld},
        {inputbit::LeftShift | inputbit::LeftControl, VK_RCONTROL, HeldAnswer::NotHeld},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(heldInState(c.state, c.key), c.answer) << "state " << c.state << ", key " << c.key;
    }
}

} // namespace
