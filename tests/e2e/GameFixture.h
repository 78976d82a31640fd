#pragma once

#include "GameProcess.h"
#include "WellPicture.h"
#include "tests/support/XServer.h"
#include "tests/support/XTools.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

inline constexpr const char* ProgramTitle = "Varnel Kodrax";

// The screen, its work area and the frame the window manager gives a window.
struct CDesk {
    int screenWidth = 0;
    int screenHeight = 0;
    int workTop = 0;
    int workHeight = 0;
    int side = 0;     // frame width left, right (and below in the geometry rules)
    int topInset = 0; // frame above the client area: side plus caption
};

// Runs the built game on a private X server, without a window manager or
// under the one the parameter names, and reads it as a player sees it.
class CGameTest : public ::testing::TestWithParam<Manager> {
protected:
    void SetUp() override;
    void TearDown() override;

    bool managed() const { return GetParam() != Manager::None; }

    // Starts a run of the game and waits for its window, focused.
    void launch(CGameProcess& process);
    unsigned long windowOf(const CGameProcess& process, const std::string& title, int timeoutMs = 8000);

    // Sends keys (xdotool key names) to the focused window.
    void key(const std::string& keys);
    void focus(unsigned long window);
    std::string title(unsigned long window);
    bool waitForTitle(const std::string& expected, int timeoutMs = 5000);

    CXGeometry geometry();
    // The client area once it stops changing.
    CXGeometry settledGeometry();
    CDesk desk();

    std::optional<CPicture> picture();
    CWell well(bool skipPreview = true);
    // The falling piece's cells, waiting until there are four of them.
    std::vector<std::pair<int, int>> fallingPiece(int timeoutMs = 3000);
    // Polls a picture of the well until done holds for it.
    bool waitForWell(const std::function<bool(const CWell&)>& done, int timeoutMs = 5000);
    // The screen point of a client point.
    std::string at(int x, int y);
    // Presses the mouse button at the client point (x, y), with the key held if one is named, moves
    // the pointer by (dx, dy) in each of the steps, and lets go.
    void drag(int button, int x, int y, int steps, int dx, int dy, const std::string& heldKey = "");
    // Presses the left button at the client point (x, y), outside the client for a grip of the
    // manager's frame, and moves the pointer down and right until the window has grown: a manager
    // takes over the drag when it gets to it, however late that is.
    void dragCornerUntilTheWindowGrows(int x, int y);

    bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000, int stepMs = 50);
    // Waits until the file holds the text.
    bool waitForFile(const std::string& name, const std::string& text, int timeoutMs = 5000);

    CXServer server;
    std::unique_ptr<CGameProcess> game;
    unsigned long window = 0;
    CLookSettings looks;
};

std::string managerName(const ::testing::TestParamInfo<Manager>& info);
// Without a manager and under openbox.
inline auto noneAndOpenbox() {
    return ::testing::Values(Manager::None, Manager::Openbox);
}

// Shape of a set of cells moved to its top left corner, sorted.
std::vector<std::pair<int, int>> normalised(std::vector<std::pair<int, int>> cells);
int lowestRow(const std::vector<std::pair<int, int>>& cells);
int leftmostColumn(const std::vector<std::pair<int, int>>& cells);
int rightmostColumn(const std::vector<std::pair<int, int>>& cells);
