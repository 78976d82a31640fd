// The program on Windows: the game on the Win32 window system. The command line is not used;
// VARNEL_KODRAX_DEBUG=1 turns the debug output on standard error on. A program started from the
// desktop has no standard error: the player's notices are shown in message boxes.
#include "game/CommandLine.h"
#include "game/Entry.h"
#include "game/NoticeBoxes.h"
#include "platform/os/DebugOutput.h"
#include "platform/win32/Win32WindowSystem.h"

#include <cstdlib>

extern "C" int __stdcall WinMain(HINSTANCE__* instance, HINSTANCE__* /*previous*/, char* commandLine,
                                 int showCommand) {
    platform::setDebugOutputEnabled(parseCommandLine({}, std::getenv(DebugVariable)).debug);
    platform::win32::CWin32WindowSystem windowSystem(instance);
    platform::CWindowSystemScope installed(windowSystem);
    CNoticeBoxes notices;
    return gameEntry(reinterpret_cast<platform::InstanceHandle>(instance), showCommand, commandLine,
                     [&notices](platform::WindowHandle window) { notices.setOwner(window); });
}
