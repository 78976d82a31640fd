#pragma once

#include <cstdint>
#include <memory>

// Joystick 1, read by polling. The shell polls it every 40 ms whether or not the
// window has the focus, and looks only at the X and Y positions and the button
// bits; the listener above it receives the whole record.
namespace platform {

// Identifier of joystick 1, the first device found.
inline constexpr std::uint32_t JoystickId1 = 0;

// Positions run from 0 to 65535 with the centre at 32767; Y grows downwards.
inline constexpr std::uint32_t JoystickPosMax = 65535;
inline constexpr std::uint32_t JoystickPosCentre = 32767;
// Point-of-view value of a hat at rest; otherwise hundredths of a degree
// clockwise from forward.
inline constexpr std::uint32_t JoystickPovCentred = 0xFFFF;
// Flags the caller puts in the record to ask for every member.
inline constexpr std::uint32_t JoystickReturnAll = 0xFF;

// Outcome of a read; the values are those of the classic multimedia joystick calls.
enum class JoystickResult : std::uint32_t {
    NoError = 0,        // the record was filled
    NoDriver = 6,       // joystick input could not be started at all
    InvalidParam = 165, // no such joystick identifier
    Unplugged = 167,    // no device is attached as this joystick
};

// The joystick record: thirteen unsigned 32-bit members. A read fills all of
// them except size and flags, which belong to the caller.
struct CJoystickState {
    std::uint32_t size = sizeof(std::uint32_t) * 13;
    std::uint32_t flags = JoystickReturnAll;
    std::uint32_t xPos = JoystickPosCentre; // axis 1
    std::uint32_t yPos = JoystickPosCentre; // axis 2, growing downwards
    std::uint32_t zPos = 0;                 // axis 3, 0 when absent
    std::uint32_t rPos = 0;                 // axis 4, 0 when absent
    std::uint32_t uPos = 0;                 // axis 5, 0 when absent
    std::uint32_t vPos = 0;                 // axis 6, 0 when absent
    std::uint32_t buttons = 0;              // bit n set while button n + 1 is held
    std::uint32_t buttonNumber = 0;         // how many buttons are held
    std::uint32_t pov = JoystickPovCentred; // first hat
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
};
static_assert(sizeof(CJoystickState) == 52);

// Maps a signed device axis value (-32768 .. 32767, 0 at rest) onto the record's
// 0 .. 65535 range so that rest lands exactly on the centre, 32767.
std::uint32_t joystickAxisToPosition(std::int16_t value);

// Owns joystick input for its lifetime: starts the joystick service (shared
// with other users of the same system library, counted, and stopped again by
// the last owner) and keeps joystick 1 open. Devices plugged in or pulled out
// later are noticed by the next call; the calls bring the device state up to
// date themselves, so they need no event loop. UI thread only.
class CJoystick {
public:
    CJoystick();
    ~CJoystick();
    CJoystick(const CJoystick&) = delete;
    CJoystick& operator=(const CJoystick&) = delete;

    // Number of joystick devices attached now; 0 when there are none or joystick
    // input could not be started. The poll reads nothing while it is 0.
    std::uint32_t numDevices();

    // Reads the current state of joystick `id` (only JoystickId1 exists) into
    // state. On any result other than NoError the record is left unchanged.
    JoystickResult getPosition(std::uint32_t id, CJoystickState& state);

private:
    struct CImpl;
    std::unique_ptr<CImpl> impl;
};

} // namespace platform
