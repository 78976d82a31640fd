// The program: the game on the SDL window system.
#include "game/CommandLine.h"
#include "game/Entry.h"
#include "game/GameMain.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/PlayerNotice.h"
#include "platform/os/StandardStreams.h"
#include "platform/sdl/LibraryEnvironment.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/window/WindowStyles.h"
#include "platform/window/WindowSystem.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {
constexpr int UsageExitCode = 2;
constexpr int NoDisplayExitCode = -1;

void writeText(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}
} // namespace

int main(int argc, char** argv) {
    // Before anything can open a file or a connection: a closed standard stream must not hand
    // its number to one, and neither a reader that goes away nor a file size limit may end the
    // program (the font lookup's child and the sound library inherit that).
    platform::reopenClosedStandardStreams();
    platform::ignoreBrokenPipes();
    platform::ignoreFileSizeLimitSignal();

    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CCommandLine command = parseCommandLine(arguments, std::getenv(DebugVariable));
    switch (command.action) {
    case CommandAction::Help:
        writeText(stdout, usageText());
        return 0;
    case CommandAction::Version:
        writeText(stdout, versionText());
        return 0;
    case CommandAction::Refuse:
        writeText(stderr, std::string(platform::NoticePrefix) + command.error + "\n" + usageText());
        return UsageExitCode;
    case CommandAction::Play:
        break;
    }
    platform::setDebugOutputEnabled(command.debug);
    // Before any library is loaded: the window class, and the libraries' own lines off the terminal.
    platform::sdl::setLibraryEnvironment();
    // While the program has one thread: the font lookup starts in a child process.
    CGameMain::prepareFonts();

    platform::sdl::CSdlWindowSystem windowSystem;
    // Without a display nothing else is done: no settings are read or written, and one line
    // says why.
    if (!windowSystem.openDisplay()) {
        platform::tellPlayer(windowSystem.lastErrorText());
        return NoDisplayExitCode;
    }
    platform::CWindowSystemScope installed(windowSystem);
    return gameEntry(nullptr, platform::SW_SHOWNORMAL, "");
}
