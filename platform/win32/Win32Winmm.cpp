/*
 * Each table is filled with the system's functions on first use, in a function-local static, and
 * handed out by reference, so writes through it persist.
 */
#include "platform/win32/Win32Winmm.h"

namespace platform::win32 {

CJoystickCalls systemJoystickCalls() {
    return CJoystickCalls{&joyGetNumDevs, &joyGetPos, &joyGetPosEx, &GetTickCount};
}

CMciCalls systemMciCalls() {
    return CMciCalls{&mciSendCommandA, &mciGetErrorStringA};
}

CJoystickCalls& joystickCalls() {
    static CJoystickCalls calls = systemJoystickCalls();
    return calls;
}

CMciCalls& mciCalls() {
    static CMciCalls calls = systemMciCalls();
    return calls;
}

} // namespace platform::win32
