// The program: the game on the SDL window system. The command line is not used.
#include "game/Entry.h"
#include "platform/DebugOutput.h"
#include "platform/FontLocator.h"
#include "platform/WindowStyles.h"
#include "platform/WindowSystem.h"
#include "platform/sdl/SdlWindowSystem.h"

int main() {
    // The font configuration is read while the display is opened and the window made.
    platform::prepareFontLookup();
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
