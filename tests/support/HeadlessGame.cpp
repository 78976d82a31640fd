/*
 * Drives a scripted game on the headless window system by sending key events and advancing the
 * virtual clock, then reads the results from the game's state, timer and grid. start() must come
 * before the helpers that touch the game, and it runs inside the scratch directory, so files
 * written by relative path land there and vanish with the fixture.
 */
#include "tests/support/HeadlessGame.h"
#include "tests/support/UniqueDirectory.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace platform;

CScratchWorkingDirectory::CScratchWorkingDirectory() : previous(std::filesystem::current_path()) {
    directory = makeUniqueDirectory("vk-game");
    if (directory.empty()) {
        ADD_FAILURE() << "no scratch directory";
        return;
    }
    std::filesystem::current_path(directory);
}

CScratchWorkingDirectory::~CScratchWorkingDirectory() {
    // The old directory is restored first, so that the process does not stand in the folder being
    // removed.
    std::filesystem::current_path(previous);
    if (!directory.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
}

CGameTest::CGameTest(headless::CHeadlessConfig config) : ws(std::move(config)) {}

CGameTest::~CGameTest() {
    // The game goes while the window system and the music log it points to still exist.
    game.reset();
}

void CGameTest::start() {
    game = std::make_unique<CScriptedGame>(std::make_unique<CRecordingMusic>(&musicCalls));
    ASSERT_TRUE(game->windowCreated);
}

void CGameTest::press(std::int32_t key, std::int32_t modifierKey) {
    // The modifier is set only as key state, with no event of its own, and stays down for both the
    // press and the release.
    if (modifierKey != 0) {
        ws.setKeyDown(modifierKey, true);
    }
    ws.sendKey(handle(), key, true);
    ws.sendKey(handle(), key, false);
    if (modifierKey != 0) {
        ws.setKeyDown(modifierKey, false);
    }
}

void CGameTest::keyDown(std::int32_t key) {
    ws.sendKey(handle(), key, true);
}

void CGameTest::startPlaying() {
    press(VK_SPACE);
    ASSERT_EQ(game->gameState, GameState::Playing);
}

void CGameTest::dropUntilGameOver() {
    // The limit of 100 drops keeps a game that never ends from hanging the test; the assertion
    // below then fails.
    for (int n = 0; n < 100 && game->gameState == GameState::Playing; ++n) {
        press(VK_UP); // hard drop
    }
    ASSERT_EQ(game->gameState, GameState::GameOver);
}

std::uint32_t CGameTest::gameTimer() const {
    const WindowHandle window = game->window->getWindowHandle();
    return ws.timerExists(window, CAppWindow::GameTimerId) ? ws.timerInterval(window, CAppWindow::GameTimerId)
                                                           : 0;
}

void CGameTest::waitOneTick() {
    // Read afresh for each tick, because a stopped timer reads 0 and would leave nothing to wait
    // for.
    const std::uint32_t interval = gameTimer();
    ASSERT_NE(interval, 0U) << "the game timer is stopped";
    ws.runFor(interval);
}

std::uint32_t CGameTest::cell(std::int32_t col, std::int32_t row) const {
    // The grid has an extra column on the left and rows above the visible ones: column 0, row 0 is
    // grid[VisibleTopRow][1].
    return game->playField.grid[row + CPlayField::VisibleTopRow][col + 1];
}

bool CGameTest::wellEmpty() const {
    for (std::int32_t row = 0; row < CPlayField::VisibleRows; ++row) {
        for (std::int32_t col = 0; col < CPlayField::VisibleCols; ++col) {
            if (cell(col, row) != 0) {
                return false;
            }
        }
    }
    return true;
}

std::string CGameTest::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CGameTest::writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string savedKeys(std::int32_t lines, std::int32_t quads, std::int32_t cellStyle, std::int32_t shadowMode,
                      std::int32_t nextMode) {
    std::ostringstream text;
    // The position centres the framed window above the task bar: (1024 - 258) / 2 = 383 and (738 -
    // 527) / 2 = 105, rounded down.
    text << "hi-lines=" << lines << "/hi-quads=" << quads << "/st-df=" << cellStyle << "/st-ds=" << shadowMode
         << "/st-dn=" << nextMode << "/st-cw=250/st-ch=500/st-wx=383/st-wy=105/st-fs=0/";
    return text.str();
}
