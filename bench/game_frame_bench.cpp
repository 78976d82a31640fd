// The cost of one frame as the game draws it, against the memory floor of filling the same
// buffer once. The game runs on the headless window system, its window resized to each size so
// that its own layout picks the cell size and the head-up font; each frame is the game's `draw`
// into a back buffer of the client size, exactly as the window's redraw calls it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench/SilentMusic.h"
#include "game/GameMain.h"
#include "platform/draw/MulDiv.h"
#include "platform/draw/Surface.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "platform/text/Font.h"
#include "platform/text/LogFont.h"
#include "platform/text/LogicalResolution.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowStyles.h"

namespace {

using platform::headless::CHeadlessConfig;
using platform::headless::CHeadlessWindowSystem;

// A screen large enough for the largest window, so that no size is clamped.
CHeadlessConfig largeScreen() {
    CHeadlessConfig config;
    config.screenWidth = 4096;
    config.screenHeight = 4096;
    config.workArea = {0, 0, 4096, 4066};
    return config;
}

// The game in a scratch directory (it writes its settings file into the current one), with its
// client area resized to width x height.
class CFrameGame {
public:
    CFrameGame(int width, int height) : previous(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vk-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            directory = pattern;
            std::filesystem::current_path(directory);
        }
        game = std::make_unique<CGameMain>(nullptr, platform::SW_SHOWNORMAL, "",
                                           std::make_unique<CSilentMusic>());
        if (game->windowCreated) {
            game->window->setClientSize(width, height);
        }
    }
    ~CFrameGame() {
        game.reset();
        std::filesystem::current_path(previous);
        if (!directory.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(directory, ignored);
        }
    }
    CFrameGame(const CFrameGame&) = delete;
    CFrameGame& operator=(const CFrameGame&) = delete;

    bool ready(int width, int height) const {
        if (!game->windowCreated || game->drawDC == nullptr) {
            return false;
        }
        const platform::Size client = game->window->getClientSize();
        return client.width == width && client.height == height;
    }
    void press(std::int32_t key) {
        const platform::WindowHandle window = game->window->getWindowHandle();
        ws.sendKey(window, key, true);
        ws.sendKey(window, key, false);
        ws.clearCalls();
    }

    CHeadlessWindowSystem ws{largeScreen()};
    platform::CWindowSystemScope scope{ws};
    std::filesystem::path previous;
    std::filesystem::path directory;
    std::unique_ptr<CGameMain> game;
};

// Sizes from the benchmark's arguments: the client width; the height is twice the width.
int widthOf(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

void recordPixels(benchmark::State& state, const platform::CSurface& buffer) {
    state.counters["pixels"] = static_cast<double>(buffer.width()) * buffer.height();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * buffer.width() * buffer.height() *
                            static_cast<std::int64_t>(sizeof(platform::Pixel)));
}

// The memory floor: the buffer filled once with one colour.
void fill(benchmark::State& state) {
    platform::CSurface buffer(widthOf(state), 2 * widthOf(state));
    for (auto _ : state) {
        buffer.fill(platform::rgb(32, 32, 32));
        benchmark::DoNotOptimize(buffer.pixels());
        benchmark::ClobberMemory();
    }
    recordPixels(state, buffer);
}

// One frame of the game in its present state, drawn into a back buffer of the client size.
void drawFrames(benchmark::State& state, CFrameGame& frameGame) {
    const int width = widthOf(state);
    const int height = 2 * width;
    if (!frameGame.ready(width, height)) {
        state.SkipWithError("the game did not take the size");
        return;
    }
    CGameMain& game = *frameGame.game;
    platform::CSurface buffer(width, height);
    platform::CSurface* previous = game.drawDC->selectSurface(&buffer);
    for (auto _ : state) {
        game.draw(game.window.get(), game.drawDC);
        benchmark::DoNotOptimize(buffer.pixels());
        benchmark::ClobberMemory();
    }
    game.drawDC->selectSurface(previous);
    recordPixels(state, buffer);
}

// The title screen: 200 empty cells and the centred title text.
void drawTitle(benchmark::State& state) {
    CFrameGame frameGame(widthOf(state), 2 * widthOf(state));
    drawFrames(state, frameGame);
}

// A game in play: locked pieces at the bottom, a falling piece, its shadow, the next piece and
// the counters.
void drawPlaying(benchmark::State& state) {
    CFrameGame frameGame(widthOf(state), 2 * widthOf(state));
    frameGame.press(platform::VK_SPACE);
    const std::int32_t spread[] = {platform::VK_LEFT, platform::VK_RIGHT, 0};
    for (int piece = 0; piece < 6; ++piece) {
        for (int step = 0; step < piece % 4 && spread[piece % 3] != 0; ++step) {
            frameGame.press(spread[piece % 3]);
        }
        frameGame.press(platform::VK_UP); // hard drop
    }
    if (frameGame.game->gameState != GameState::Playing) {
        state.SkipWithError("the game is not in play");
        return;
    }
    drawFrames(state, frameGame);
}

// What every resize step costs in fonts: a new head-up font (0.36 points per pixel of cell
// height) and the measure of "QUADS".
void hudFontRebuild(benchmark::State& state) {
    platform::LogFont record;
    const int points = std::max(1, static_cast<int>(state.range(0)) * 9 / 25);
    record.height = -platform::mulDiv(points, platform::logicalPixelsPerInchY(std::nullopt), 72);
    record.weight = platform::FontWeightNormal;
    record.charSet = 1;
    record.faceName = "Times New Roman";
    for (auto _ : state) {
        const auto font = platform::CFont::create(record);
        if (!font) {
            state.SkipWithError("no font for \"Times New Roman\"");
            return;
        }
        benchmark::DoNotOptimize(font->extent("QUADS"));
    }
}

BENCHMARK(fill)->Arg(250)->Arg(360)->Arg(1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawTitle)->Arg(250)->Arg(360)->Arg(1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawPlaying)->Arg(250)->Arg(360)->Arg(1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(hudFontRebuild)->Arg(25)->Arg(36)->Arg(108)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
