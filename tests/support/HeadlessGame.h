#pragma once

// The game on the headless window system, as the game and fault suites play it: a scripted game
// with recorded music in a scratch working directory.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameMain.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "platform/window/VirtualKeys.h"

// A music device that only writes down what it was asked to do.
class CRecordingMusic : public CMusicDevice {
public:
    explicit CRecordingMusic(std::vector<std::string>* log) : calls(log) {}
    void open(const std::string& path) override { calls->push_back("open " + path); }
    void restart(platform::WindowHandle notifyWindow) override {
        calls->push_back(notifyWindow != nullptr ? "restart" : "restart without window");
    }
    void stop() override { calls->push_back("stop"); }
    void close() override { calls->push_back("close"); }

private:
    std::vector<std::string>* calls;
};

// The game with a fixed piece sequence: every random number is `piece`, so every piece is that
// piece (6 is the I piece).
class CScriptedGame : public CGameMain {
public:
    explicit CScriptedGame(std::unique_ptr<CMusicDevice> musicDevice)
        : CGameMain(nullptr, platform::SW_SHOWNORMAL, "", std::move(musicDevice)) {}
    std::uint32_t random(std::uint32_t n) override { return piece % n; }
    std::uint32_t piece = 6;
};

// Moves into a fresh empty directory for its lifetime (the game reads and writes its files in
// the current directory) and removes it afterwards.
class CScratchWorkingDirectory {
public:
    CScratchWorkingDirectory();
    ~CScratchWorkingDirectory();
    CScratchWorkingDirectory(const CScratchWorkingDirectory&) = delete;
    CScratchWorkingDirectory& operator=(const CScratchWorkingDirectory&) = delete;

private:
    std::filesystem::path previous;
    std::filesystem::path directory;
};

// A game on a headless 1024 x 768 screen (30-pixel task bar at the bottom, 4-pixel frames,
// 19-pixel caption) in its own scratch directory, with recorded music.
class CGameTest : public ::testing::Test {
protected:
    explicit CGameTest(platform::headless::CHeadlessConfig config = {});
    ~CGameTest() override;

    // Builds the game; its window is created at once. Prepare files before.
    void start();
    CAppWindow* app() const { return game->window.get(); }
    platform::WindowHandle handle() const { return game->window->getWindowHandle(); }

    // A key pressed and released, with Shift or Control held when given.
    void press(std::int32_t key, std::int32_t modifierKey = 0);
    void keyDown(std::int32_t key);
    // The game started from the title by a key, with the I piece.
    void startPlaying();
    // Hard drops until the game is lost.
    void dropUntilGameOver();
    // The game timer's interval, or 0 while it is stopped.
    std::uint32_t gameTimer() const;
    // One expiry of the game timer on the virtual clock.
    void waitOneTick();
    // The visible cell's value (col 0..9, row 0..19).
    std::uint32_t cell(std::int32_t col, std::int32_t row) const;
    bool wellEmpty() const;

    static std::string readFile(const std::string& path);
    static void writeFile(const std::string& path, const std::string& bytes);

    CScratchWorkingDirectory scratch;
    platform::headless::CHeadlessWindowSystem ws;
    platform::CWindowSystemScope scope{ws};
    std::vector<std::string> musicCalls;
    std::unique_ptr<CScriptedGame> game;
};

// The ten keys as a first save writes them for a game of 250 x 500 at the centre of the
// headless screen, with these values before them.
std::string savedKeys(std::int32_t lines, std::int32_t quads, std::int32_t cellStyle, std::int32_t shadowMode,
                      std::int32_t nextMode);
