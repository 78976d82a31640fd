// Input to picture: the time from a key event's arrival to the end of the back buffer's copy to
// the window, over many presses of Left and Right in a game in play.
//
//   bench_input_latency sdl [presses]       the real game on the SDL window system (needs DISPLAY)
//   bench_input_latency headless [presses]  the real game on the headless window system
//
// On SDL, arrival is the moment the key-down event enters SDL's event queue (where SDL's X11
// driver puts the key events it reads from the X server), and the end is the return of the
// window system's copyToWindow, by which the pixels are in the window surface and SDL has handed
// them to the X server (XShmPutImage and XSync). In between: the loop's fetch, the key message,
// the shell, the key bindings, the playfield, the game's draw and the copy.
// On headless, arrival is the window system's key message being sent (no queue), the end again
// the return of copyToWindow.
//
// Prints: "<backend> presses=<n> median_us=<m> p99_us=<p> max_us=<x>".
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/SilentMusic.h"
#include "game/GameMain.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"

namespace {

using Clock = std::chrono::steady_clock;

// The moment the copy of a frame drawn for a key-down returned.
struct CCopyStamp {
    bool inKeyDown = false;
    std::optional<Clock::time_point> copied;
    int keyUps = 0;
};

// A window system that notes when a copy made while a key-down is dispatched returns.
template <typename Base> class CStampingSystem final : public Base {
public:
    platform::LResult dispatchMessage(const platform::Message& message) override {
        const bool keyDown = message.message == platform::WM_KEYDOWN;
        stamp.inKeyDown = keyDown;
        const platform::LResult result = Base::dispatchMessage(message);
        stamp.inKeyDown = false;
        if (message.message == platform::WM_KEYUP) {
            ++stamp.keyUps;
        }
        return result;
    }
    void copyToWindow(platform::WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, const platform::CSurface& source, std::int32_t sourceX,
                      std::int32_t sourceY) override {
        Base::copyToWindow(window, x, y, width, height, source, sourceX, sourceY);
        if (stamp.inKeyDown && !stamp.copied) {
            stamp.copied = Clock::now();
        }
    }
    CCopyStamp stamp;
};

// The headless system sends a key message at once: a copy made before sendKey returns is the
// key's frame.
class CHeadlessStamping final : public platform::headless::CHeadlessWindowSystem {
public:
    void copyToWindow(platform::WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, const platform::CSurface& source, std::int32_t sourceX,
                      std::int32_t sourceY) override {
        CHeadlessWindowSystem::copyToWindow(window, x, y, width, height, source, sourceX, sourceY);
        if (!copied) {
            copied = Clock::now();
        }
    }
    std::optional<Clock::time_point> copied;
};

double microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

int report(const char* backend, std::vector<double> samples) {
    if (samples.empty()) {
        std::fprintf(stderr, "%s: no samples\n", backend);
        return 1;
    }
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        const auto index = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
        return samples[std::min(index, samples.size() - 1)];
    };
    std::printf("%s presses=%zu median_us=%.1f p99_us=%.1f max_us=%.1f\n", backend, samples.size(), at(0.5),
                at(0.99), samples.back());
    return 0;
}

// Keys alternate between Left and Right, so the piece stays in play and every press moves it.
std::int32_t keyOf(int press) {
    return press % 2 == 0 ? platform::VK_LEFT : platform::VK_RIGHT;
}

int runHeadless(int presses) {
    CHeadlessStamping ws;
    platform::CWindowSystemScope scope(ws);
    CGameMain game(nullptr, platform::SW_SHOWNORMAL, "", std::make_unique<CSilentMusic>());
    if (!game.windowCreated) {
        return 1;
    }
    const platform::WindowHandle window = game.window->getWindowHandle();
    ws.sendKey(window, platform::VK_SPACE, true);
    ws.sendKey(window, platform::VK_SPACE, false);
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(presses));
    for (int n = 0; n < presses && game.gameState == GameState::Playing; ++n) {
        ws.copied.reset();
        const Clock::time_point arrival = Clock::now();
        ws.sendKey(window, keyOf(n), true);
        if (ws.copied) {
            samples.push_back(microseconds(*ws.copied - arrival));
        }
        ws.sendKey(window, keyOf(n), false);
        ws.clearCalls();
    }
    return report("headless", std::move(samples));
}

SDL_Keycode sdlKeyOf(std::int32_t key) {
    return key == platform::VK_LEFT ? SDLK_LEFT : key == platform::VK_RIGHT ? SDLK_RIGHT : SDLK_SPACE;
}

SDL_Scancode sdlScanOf(std::int32_t key) {
    return key == platform::VK_LEFT    ? SDL_SCANCODE_LEFT
           : key == platform::VK_RIGHT ? SDL_SCANCODE_RIGHT
                                       : SDL_SCANCODE_SPACE;
}

bool pushKey(std::uint32_t windowId, std::int32_t key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.windowID = windowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sdlKeyOf(key);
    event.key.keysym.scancode = sdlScanOf(key);
    return SDL_PushEvent(&event) == 1;
}

// Fetches and dispatches messages until done() holds; false when the loop ended instead.
template <typename Done> bool runUntil(platform::CWindowSystem& ws, Done done) {
    platform::Message message;
    while (!done()) {
        if (!ws.getMessage(message)) {
            return false;
        }
        ws.translateMessage(message);
        ws.dispatchMessage(message);
    }
    return true;
}

int runSdl(int presses) {
    CStampingSystem<platform::sdl::CSdlWindowSystem> ws;
    platform::CWindowSystemScope scope(ws);
    CGameMain game(nullptr, platform::SW_SHOWNORMAL, "");
    if (!game.windowCreated) {
        std::fprintf(stderr, "no window: %s\n", ws.lastErrorText().c_str());
        return 1;
    }
    std::uint32_t windowId = 0;
    for (std::uint32_t id = 1; id < 64 && windowId == 0; ++id) {
        if (SDL_GetWindowFromID(id) != nullptr) {
            windowId = id;
        }
    }
    if (windowId == 0) {
        std::fprintf(stderr, "no SDL window\n");
        return 1;
    }

    // Start a game, then let the start-up's paints and events settle.
    int keyUps = 0;
    pushKey(windowId, platform::VK_SPACE, true);
    pushKey(windowId, platform::VK_SPACE, false);
    if (!runUntil(ws, [&] { return ws.stamp.keyUps > keyUps; })) {
        return 1;
    }
    keyUps = ws.stamp.keyUps;
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(presses));
    for (int n = 0; n < presses && game.gameState == GameState::Playing; ++n) {
        ws.stamp.copied.reset();
        const Clock::time_point arrival = Clock::now();
        pushKey(windowId, keyOf(n), true);
        if (!runUntil(ws, [&] { return ws.stamp.copied.has_value(); })) {
            break;
        }
        samples.push_back(microseconds(*ws.stamp.copied - arrival));
        // The release is dispatched before the next press arrives.
        pushKey(windowId, keyOf(n), false);
        if (!runUntil(ws, [&] { return ws.stamp.keyUps > keyUps; })) {
            break;
        }
        keyUps = ws.stamp.keyUps;
    }
    if (game.gameState != GameState::Playing) {
        std::fprintf(stderr, "the game left play after %zu presses\n", samples.size());
    }
    return report("sdl", std::move(samples));
}

} // namespace

int main(int argc, char** argv) {
    const std::string backend = argc > 1 ? argv[1] : "headless";
    const int presses = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    if (backend == "sdl") {
        return runSdl(presses);
    }
    if (backend == "headless") {
        return runHeadless(presses);
    }
    std::fprintf(stderr, "usage: %s sdl|headless [presses]\n", argv[0]);
    return 2;
}
