#pragma once

// The multimedia calls the Windows backend makes, for the joystick and for the music, as tables
// of the system's functions. Tests put their own in place to play devices Wine does not have,
// and to see the commands and their parameter blocks.

#include <windows.h>
// (after windows.h, which it needs)
#include <mmsystem.h>

namespace platform::win32 {

struct CJoystickCalls {
    UINT(WINAPI* numDevs)();
    MMRESULT(WINAPI* getPos)(UINT id, JOYINFO* info);
    MMRESULT(WINAPI* getPosEx)(UINT id, JOYINFOEX* info);
    DWORD(WINAPI* tickCount)();
};

struct CMciCalls {
    MCIERROR(WINAPI* sendCommand)(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters);
    BOOL(WINAPI* errorString)(MCIERROR error, char* text, UINT size);
};

// The system's own.
CJoystickCalls systemJoystickCalls();
CMciCalls systemMciCalls();

// The tables in use, for the whole process; tests set them and put the system's back.
CJoystickCalls& joystickCalls();
CMciCalls& mciCalls();

} // namespace platform::win32
