/*
 * Drives one game window from outside: xdotool commands send the keys and mouse moves, while X
 * queries and window pictures give back the results. SetUp starts the X server, then the game, and
 * launch() stores the window id that the later helpers act on. Since a key or drag shows its
 * effect some time after the command, waitForTitle(), waitForWell() and waitForFile() poll through
 * waitUntil() until a condition holds or time runs out. The free functions at the end reduce sets
 * of (column, row) cells to values that tests can compare.
 */
#include "GameFixture.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

namespace {

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Reads the numbers after " = ": "_NET_WORKAREA(CARDINAL) = 0, 24, 1280, 1000" gives {0, 24, 1280,
// 1000}, as stol skips the blank after a comma. Output without " = ", as for a property that is
// not set, gives an empty vector.
std::vector<long> cardinals(const std::string& command) {
    const std::string out = runCommand(command);
    const std::size_t equals = out.find(" = ");
    std::vector<long> values;
    if (equals == std::string::npos) {
        return values;
    }
    std::istringstream in(out.substr(equals + 3));
    std::string item;
    while (std::getline(in, item, ',')) {
        values.push_back(std::stol(item));
    }
    return values;
}

} // namespace

std::string managerName(const ::testing::TestParamInfo<Manager>& info) {
    return managerTestName(info.param);
}

void CGameTest::SetUp() {
    ASSERT_TRUE(server.start(GetParam())) << server.reason();
    game = std::make_unique<CGameProcess>();
    ASSERT_FALSE(game->directory().empty());
    launch(*game);
}

void CGameTest::TearDown() {
    // TearDown also runs after a failed SetUp, so game is still null here if the server did not
    // start.
    if (game && HasFailure()) {
        std::printf("debug output of the game:\n%s\n", game->debugOutput().substr(0, 4000).c_str());
    }
    // Deletes the scratch directory with the output files, so they are printed before this. The
    // game also ends before the server it is a client of.
    game.reset();
    server.stop();
}

void CGameTest::launch(CGameProcess& process) {
    ASSERT_TRUE(process.start());
    // After a second launch the helpers act on the new window, while game still refers to the
    // first process.
    window = windowOf(process, ProgramTitle);
    ASSERT_NE(window, 0u) << process.debugOutput();
    settledGeometry();
    focus(window);
}

// Takes the first id printed, or returns 0 if no visible window matched in time. The name sits in
// a regular expression anchored at both ends, so a title that merely contains it does not match.
unsigned long CGameTest::windowOf(const CGameProcess& process, const std::string& name, int timeoutMs) {
    unsigned long found = 0;
    waitUntil(
        [&] {
            std::istringstream in(runCommand("xdotool search --all --onlyvisible --pid " +
                                             std::to_string(process.pid()) + " --name '^" + name + "$'"));
            in >> found;
            return found != 0;
        },
        timeoutMs);
    return found;
}

void CGameTest::key(const std::string& keys) {
    runCommand("xdotool key --delay 40 " + keys);
}

void CGameTest::focus(unsigned long target) {
    // Activation is a request to a window manager, so it is left out when none runs; windowfocus
    // sets the input focus in both cases.
    if (managed()) {
        runCommand("xdotool windowactivate --sync " + std::to_string(target));
    }
    runCommand("xdotool windowfocus --sync " + std::to_string(target));
    pause(100);
}

std::string CGameTest::title(unsigned long target) {
    std::string name = runCommand("xdotool getwindowname " + std::to_string(target));
    while (!name.empty() && name.back() == '\n') {
        name.pop_back();
    }
    return name;
}

bool CGameTest::waitForTitle(const std::string& expected, int timeoutMs) {
    return waitUntil([&] { return title(window) == expected; }, timeoutMs);
}

CXGeometry CGameTest::geometry() {
    // A failed query yields a default geometry instead of an error, so polling callers simply try
    // again.
    return windowGeometry(window).value_or(CXGeometry{});
}

CXGeometry CGameTest::settledGeometry() {
    return settledWindowGeometry(window);
}

CDesk CGameTest::desk() {
    CDesk d;
    const std::string root = runCommand("xwininfo -root");
    const auto field = [&](const std::string& label) {
        const std::size_t at = root.find(label);
        return at == std::string::npos ? 0 : std::stoi(root.substr(at + label.size()));
    };
    d.screenWidth = field("Width:");
    d.screenHeight = field("Height:");
    const std::vector<long> work = cardinals("xprop -root _NET_WORKAREA");
    // The list holds x, y, width and height for each desktop; the top and height of the first are
    // used. Without a work area the whole screen height counts.
    d.workTop = work.size() >= 4 ? static_cast<int>(work[1]) : 0;
    d.workHeight = work.size() >= 4 ? static_cast<int>(work[3]) : d.screenHeight;
    // The extents come as left, right, top, bottom. Without them side and topInset stay 0, which
    // fits a window with no frame.
    if (const auto frame = frameExtents(window); frame && frame->size() == 4) {
        d.side = static_cast<int>((*frame)[0]);
        d.topInset = static_cast<int>((*frame)[2]);
    }
    return d;
}

std::optional<CPicture> CGameTest::picture() {
    return windowPicture(window);
}

CWell CGameTest::well(bool skipPreview) {
    const std::optional<CPicture> shot = picture();
    if (!shot) {
        CWell none;
        // The entry makes a missing picture fail the problems.empty() checks, so a poll goes on to
        // the next picture.
        none.problems.push_back("no picture of the window");
        return none;
    }
    return readWell(*shot, looks, skipPreview);
}

std::vector<std::pair<int, int>> CGameTest::fallingPiece(int timeoutMs) {
    std::vector<std::pair<int, int>> cells;
    waitForWell(
        [&](const CWell& w) {
            // Overwritten by each poll: after a timeout the caller gets the last reading, which
            // may not have four cells, so the size needs checking.
            cells = w.cellsOf(CellKind::Falling);
            return w.problems.empty() && cells.size() == 4;
        },
        timeoutMs);
    return cells;
}

bool CGameTest::waitForWell(const std::function<bool(const CWell&)>& done, int timeoutMs) {
    return waitUntil([&] { return done(well()); }, timeoutMs, 10);
}

std::string CGameTest::at(int x, int y) {
    const CXGeometry g = geometry();
    return std::to_string(g.x + x) + " " + std::to_string(g.y + y);
}

void CGameTest::drag(int button, int x, int y, int steps, int dx, int dy, const std::string& heldKey) {
    // Read once, before the press: the window may follow the pointer, and adding its new place to
    // each step would count the movement twice. Six steps of (-5, -4) thus end exactly 30 left of
    // and 24 above the start.
    const CXGeometry g = geometry();
    const std::string hold = heldKey.empty() ? "" : " keydown " + heldKey;
    const std::string release = heldKey.empty() ? "" : " keyup " + heldKey;
    runCommand("xdotool mousemove " + at(x, y) + hold + " mousedown " + std::to_string(button));
    for (int step = 1; step <= steps; ++step) {
        runCommand("xdotool mousemove " + std::to_string(g.x + x + dx * step) + " " +
                   std::to_string(g.y + y + dy * step) + " sleep 0.02");
    }
    runCommand("xdotool mouseup " + std::to_string(button) + release);
}

void CGameTest::dragCornerUntilTheWindowGrows(int x, int y) {
    const int width = geometry().width;
    runCommand("xdotool mousemove " + at(x, y) + " mousedown 1");
    for (int step = 1; step <= 30; ++step) {
        runCommand("xdotool mousemove " + at(x + 6 * step, y + 9 * step) + " sleep 0.03");
        // The size is first checked at step 8, with the pointer 48 right and 72 down. The button
        // is released below even if the window never grew in 30 steps.
        if (step >= 8 && geometry().width > width) {
            break;
        }
    }
    runCommand("xdotool mouseup 1");
}

bool CGameTest::waitUntil(const std::function<bool()>& done, int timeoutMs, int stepMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Tested before the deadline, so the condition is tried at least once even with a timeout
        // of 0. A slow condition can overrun the timeout, as it is not interrupted.
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        pause(stepMs);
    }
}

bool CGameTest::waitForFile(const std::string& name, const std::string& text, int timeoutMs) {
    // A file that does not exist yet reads as empty text, so the wait goes on until it is written.
    return waitUntil([&] { return game->file(name).value_or("").find(text) != std::string::npos; },
                     timeoutMs);
}

// Makes shapes comparable wherever they lie: (4,7) (3,8) (4,8) (5,8) has minimum column 3 and row
// 7 and becomes (0,1) (1,0) (1,1) (2,1). Sorting by column, then row, removes the influence of the
// input order.
std::vector<std::pair<int, int>> normalised(std::vector<std::pair<int, int>> cells) {
    if (cells.empty()) {
        return cells;
    }
    int minCol = cells[0].first;
    int minRow = cells[0].second;
    for (const auto& [c, r] : cells) {
        minCol = std::min(minCol, c);
        minRow = std::min(minRow, r);
    }
    for (auto& [c, r] : cells) {
        c -= minCol;
        r -= minRow;
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

// Rows count downwards, so the lowest one has the largest number; no cells give -1.
int lowestRow(const std::vector<std::pair<int, int>>& cells) {
    int row = -1;
    for (const auto& cell : cells) {
        row = std::max(row, cell.second);
    }
    return row;
}

int leftmostColumn(const std::vector<std::pair<int, int>>& cells) {
    // One past the last column, 9, so any real cell replaces it; no cells give 10.
    int col = 10;
    for (const auto& cell : cells) {
        col = std::min(col, cell.first);
    }
    return col;
}

int rightmostColumn(const std::vector<std::pair<int, int>>& cells) {
    int col = -1;
    for (const auto& cell : cells) {
        col = std::max(col, cell.first);
    }
    return col;
}
