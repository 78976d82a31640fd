// The program on Windows: the game on the Win32 window system. The command line is not used.
#include "game/Entry.h"
#include "platform/win32/Win32WindowSystem.h"

extern "C" int __stdcall WinMain(HINSTANCE__* instance, HINSTANCE__* /*previous*/, char* commandLine,
                                 int showCommand) {
    platform::win32::CWin32WindowSystem windowSystem(instance);
    platform::CWindowSystemScope installed(windowSystem);
    return gameEntry(reinterpret_cast<platform::InstanceHandle>(instance), showCommand, commandLine);
}
