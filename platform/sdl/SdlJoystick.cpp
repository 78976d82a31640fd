#include "platform/window/Joystick.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <bit>

namespace platform {

namespace {

// Hat directions as point-of-view angles in hundredths of a degree.
std::uint32_t hatToPov(Uint8 hat) {
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return JoystickPovCentred;
    }
}

// Axis `axis` of the device, or `absent` when it has fewer axes.
std::uint32_t axisPosition(SDL_Joystick* device, int axis, std::uint32_t absent) {
    if (axis >= SDL_JoystickNumAxes(device)) {
        return absent;
    }
    return joystickAxisToPosition(SDL_JoystickGetAxis(device, axis));
}

} // namespace

std::uint32_t joystickAxisToPosition(std::int16_t value) {
    // Two linear halves: -32768 .. 0 onto 0 .. 32767 and 0 .. 32767 onto
    // 32767 .. 65535, so that both ends and the rest position are exact.
    const std::int32_t v = value;
    if (v <= 0) {
        return static_cast<std::uint32_t>((v + 32768) * 32767 / 32768);
    }
    return static_cast<std::uint32_t>(32767 + v * 32768 / 32767);
}

struct CJoystick::CImpl {
    bool started = false;
    SDL_Joystick* device = nullptr; // joystick 1 while attached

    // Polls the drivers: refreshes the open device's state and notices devices
    // that came or went since the last call.
    void update() {
        SDL_JoystickUpdate();
        if (device != nullptr && !SDL_JoystickGetAttached(device)) {
            SDL_JoystickClose(device);
            device = nullptr;
        }
    }

    // Joystick 1 is the first device; opened on first use and again after a
    // replug. Some drivers deliver a device's state only on an update, so a
    // freshly opened device is updated once before it is read.
    SDL_Joystick* openFirst() {
        if (device == nullptr && SDL_NumJoysticks() > 0) {
            device = SDL_JoystickOpen(0);
            if (device != nullptr) {
                SDL_JoystickUpdate();
            }
        }
        return device;
    }

    void close() {
        if (device != nullptr) {
            SDL_JoystickClose(device);
            device = nullptr;
        }
    }
};

CJoystick::CJoystick() : impl(std::make_unique<CImpl>()) {
    // The joystick is polled also while another window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    impl->started = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

CJoystick::~CJoystick() {
    if (impl->started) {
        impl->close();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

std::uint32_t CJoystick::numDevices() {
    if (!impl->started) {
        return 0;
    }
    impl->update();
    return static_cast<std::uint32_t>(std::max(SDL_NumJoysticks(), 0));
}

JoystickResult CJoystick::getPosition(std::uint32_t id, CJoystickState& state) {
    if (!impl->started) {
        return JoystickResult::NoDriver;
    }
    if (id != JoystickId1) {
        return JoystickResult::InvalidParam;
    }
    impl->update();
    SDL_Joystick* device = impl->openFirst();
    if (device == nullptr) {
        return JoystickResult::Unplugged;
    }

    // A device without an X or Y axis reads centred there, so it is at rest.
    state.xPos = axisPosition(device, 0, JoystickPosCentre);
    state.yPos = axisPosition(device, 1, JoystickPosCentre);
    state.zPos = axisPosition(device, 2, 0);
    state.rPos = axisPosition(device, 3, 0);
    state.uPos = axisPosition(device, 4, 0);
    state.vPos = axisPosition(device, 5, 0);

    std::uint32_t buttons = 0;
    const int count = std::min(SDL_JoystickNumButtons(device), 32);
    for (int b = 0; b < count; ++b) {
        if (SDL_JoystickGetButton(device, b) != 0) {
            buttons |= 1u << b;
        }
    }
    state.buttons = buttons;
    state.buttonNumber = static_cast<std::uint32_t>(std::popcount(buttons));

    state.pov =
        SDL_JoystickNumHats(device) > 0 ? hatToPov(SDL_JoystickGetHat(device, 0)) : JoystickPovCentred;
    state.reserved1 = 0;
    state.reserved2 = 0;
    return JoystickResult::NoError;
}

} // namespace platform
