#include "game/GameMain.h"
#include "platform/window/WindowMessages.h"

// The music starts from its beginning and reports the end of the play to the window.
void CGameMain::restartMusic(CAppWindow* app) {
    music->restart(app->getWindowHandle());
}

// A play that reached its end starts again; a play that was stopped, superseded or failed does not.
// The music belongs to a running game: an end-of-song notice that was already queued when the game
// was lost must not start it again on the way to the title.
void CGameMain::onMessage(CAppWindow* app, std::uint32_t message, platform::WParam wParam,
                          platform::LParam /*lParam*/) {
    const bool gameRunning = gameState == GameState::Playing || gameState == GameState::Paused;
    if (message == platform::MM_MCINOTIFY && wParam == platform::MCI_NOTIFY_SUCCESSFUL && gameRunning) {
        restartMusic(app);
    }
}
