#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/DisplayVariable.h"

#include <string>

// The window managers the tests run the programs under.
enum class Manager { None, Openbox, I3, Mutter, Kwin, Xfwm4, Awesome, Fluxbox, Icewm };

// The manager's name as it stands in a test's name ("NoManager", "Openbox", ...).
std::string managerTestName(Manager manager);

// The screen of a private X server.
struct CScreenMode {
    int width = 1024;
    int height = 768;
    int depth = 24;
};

// A private X server for one test: Xvfb on a display number it picks itself,
// optionally with a window manager, both stopped again by their process ids
// when the object goes. While it runs, DISPLAY names it. Each manager runs in
// a home folder of its own, so that managers of tests running side by side
// share no configuration files.
class CXServer {
public:
    CXServer() = default;
    ~CXServer();
    CXServer(const CXServer&) = delete;
    CXServer& operator=(const CXServer&) = delete;

    // Starts the server and the manager and waits until they are ready. False,
    // with reason() saying why, when either does not come up: a manager that
    // is missing or cannot start fails the test that wanted it.
    bool start(Manager manager, CScreenMode screen = {});
    // The server (1024 x 768, 24 bits) with openbox or without a manager.
    bool start(bool withManager) { return start(withManager ? Manager::Openbox : Manager::None); }
    // The server with the tiling manager i3 (no bar), which keeps each window
    // at the size of its tile.
    bool startTiling() { return start(Manager::I3); }
    void stop();

    const std::string& display() const { return displayName; }
    const std::string& reason() const { return failure; }
    // Stops or continues the manager and everything it started, as a busy
    // manager that answers late.
    void pauseManager(bool paused);

private:
    bool startServer(const CScreenMode& screen);
    bool startManager(Manager manager);

    CChildProcess server;
    CChildProcess managerProcess;
    std::string displayName;
    std::string failure;
    std::string managerHome;
    CDisplayVariable displayVariable;
};
