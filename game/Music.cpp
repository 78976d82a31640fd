#include "game/Music.h"

#include "platform/os/PlayerNotice.h"
#include "platform/window/WindowSystem.h"

// The player calls the sink from its audio thread (the end of a song) or from the thread that
// stopped it; either way the notice only goes into the window's queue.
CMidiMusic::CMidiMusic()
    : player([this](std::uint32_t message, platform::WParam wParam, platform::LParam lParam) {
          platform::WindowHandle target = notifyTarget.load();
          if (target != nullptr && platform::hasWindowSystem()) {
              platform::windowSystem().postMessage(target, message, wParam, lParam);
          }
      }) {}

CMidiMusic::~CMidiMusic() = default;

// A missing or invalid file leaves the player closed, and every later call does nothing.
void CMidiMusic::open(const std::string& path) {
    player.open(path);
    untoldProblem = player.fileProblem();
}

void CMidiMusic::restart(platform::WindowHandle notifyWindow) {
    if (!untoldProblem.empty()) {
        platform::tellPlayer(platform::NoticeKind::Music, "no music: " + untoldProblem);
        untoldProblem.clear();
    }
    notifyTarget.store(notifyWindow);
    player.playFromStart();
}

void CMidiMusic::stop() {
    player.stop();
}

void CMidiMusic::close() {
    player.close();
}

std::unique_ptr<CMusicDevice> makeDefaultMusicDevice() {
    return std::make_unique<CMidiMusic>();
}
