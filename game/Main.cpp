// The program: the game on the SDL window system. The command line is not used.
#include "game/Entry.h"
#include "platform/WindowStyles.h"
#include "platform/WindowSystem.h"
#include "platform/sdl/SdlWindowSystem.h"

int main() {
    platform::sdl::CSdlWindowSystem windowSystem;
    platform::CWindowSystemScope installed(windowSystem);
    return gameEntry(nullptr, platform::SW_SHOWNORMAL, "");
}
