/*
 * Builds the game, hands its window to an optional callback, pumps messages until getMessage
 * returns false and returns the exit code carried by the last message; if the window fails, both
 * the loop and the callback are skipped.
 */
#include "game/Entry.h"

#include "game/GameMain.h"
#include "platform/os/PlayerNotice.h"
#include "platform/window/WindowSystem.h"

namespace {
constexpr int WindowFailedExitCode = -1;
}

int runMessageLoop() {
    platform::CWindowSystem& system = platform::windowSystem();
    platform::Message message;
    while (system.getMessage(message)) {
        system.translateMessage(message);
        system.dispatchMessage(message);
    }
    return static_cast<int>(message.wParam);
}

int gameEntry(platform::InstanceHandle instance, std::int32_t showCommand, const char* commandLine,
              const std::function<void(platform::WindowHandle)>& windowShown) {
    CGameMain game(instance, showCommand, commandLine);
    if (!game.windowCreated) {
        const std::string reason = platform::windowSystem().lastErrorText();
        platform::tellPlayer(platform::NoticeKind::Window,
                             "cannot create the game window" + (reason.empty() ? "" : ": " + reason));
        return WindowFailedExitCode;
    }
    if (windowShown) {
        windowShown(game.app->getWindowHandle());
    }
    const int exitCode = runMessageLoop();
    // The game object is destroyed only on return, so the callback can drop its window handle
    // while the game still exists.
    if (windowShown) {
        windowShown(nullptr);
    }
    return exitCode;
}
