#include "game/GameMain.h"

#include "diag/DebugOverlay.h"
#include "platform/os/Clock.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

CGameMain::CGameMain(platform::InstanceHandle instance, std::int32_t showCommand, const char* commandLine)
    : CGameMain(instance, showCommand, commandLine, makeDefaultMusicDevice()) {}

// The playfield and the parameter store are members and exist before the body runs; the window is
// made last, and its creation calls init, which loads the settings.
CGameMain::CGameMain(platform::InstanceHandle instance, std::int32_t showCommand, const char* /*commandLine*/,
                     std::unique_ptr<CMusicDevice> musicDevice)
    : keys(std::make_unique<CKeyConfig>()), moduleInstance(instance), music(std::move(musicDevice)) {
    playField.setListener(this);
    selfListener = this;
    window = std::make_unique<CAppWindow>(this);
    windowCreated = window->create(instance, showCommand);
    if (windowCreated) {
        platform::windowSystem().setDisplayLostHandler([this] { saveAfterDisplayLost(); });
    }
}

// The window object goes first (the window itself is gone by now), then the playfield and the
// parameter store as members. What shutdown normally releases is released here when the window
// never got as far as being closed.
CGameMain::~CGameMain() {
    if (windowCreated && platform::hasWindowSystem()) {
        platform::windowSystem().setDisplayLostHandler({});
    }
    window.reset();
    overlay.reset();
}

std::uint32_t CGameMain::random(std::uint32_t n) {
    return platform::tickCount() % n;
}

// The best values follow the counters at once, so they rise during a game and a reset's (0, 0)
// leaves them alone.
void CGameMain::onCounters(std::int32_t lines, std::int32_t quads) {
    lineCount = lines;
    quadCount = quads;
    if (bestLines < lineCount) {
        bestLines = lineCount;
    }
    if (bestQuads < quadCount) {
        bestQuads = quadCount;
    }
}

void CGameMain::onRowsCleared(std::uint32_t /*packedRows*/) {}

// The smallest window is the one whose client holds the well at one pixel per cell; the window
// system keeps the user (and the window manager) from making it smaller.
void CGameMain::onMinMaxInfo(CAppWindow* appWindow, platform::Point* /*maxSize*/,
                             platform::Point* /*maxPosition*/, platform::Point* minTrackSize,
                             platform::Point* /*maxTrackSize*/) {
    platform::CWindowSystem& ws = platform::windowSystem();
    const platform::WindowHandle window = appWindow->getWindowHandle();
    const platform::Rect smallest =
        ws.adjustWindowRect({0, 0, CPlayField::VisibleCols, CPlayField::VisibleRows},
                            ws.getWindowStyle(window), false, ws.getWindowExStyle(window));
    minTrackSize->x = std::max(minTrackSize->x, smallest.width());
    minTrackSize->y = std::max(minTrackSize->y, smallest.height());
}
