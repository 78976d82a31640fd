// The program: the game on the SDL window system. The command line is not used.
#include "game/Entry.h"
#include "platform/os/DebugOutput.h"
#include "platform/window/WindowStyles.h"
#include "platform/window/WindowSystem.h"
#include "platform/sdl/SdlWindowSystem.h"

int main() {
    platform::sdl::CSdlWindowSystem windowSystem;
    // Without a display nothing else is done: no settings are read or written, and one line
    // says why.
    if (!windowSystem.openDisplay()) {
        platform::outputDebugString("varnel-kodrax: " + windowSystem.lastErrorText() + "\n");
        return -1;
    }
    platform::CWindowSystemScope installed(windowSystem);
    return gameEntry(nullptr, platform::SW_SHOWNORMAL, "");
}
