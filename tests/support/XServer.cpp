#include "tests/support/XServer.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/XTools.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

constexpr int StartTimeoutMs = 15000;
// How long the manager's group and the server are given to end once asked.
constexpr int ManagerGraceMs = 2000;
constexpr int ServerGraceMs = 2000;

// The command that starts a manager. Those of the desktops get a session bus of
// their own, so that the helpers the bus starts for them belong to the test too.
std::vector<std::string> managerCommand(Manager manager, const std::string& home) {
    switch (manager) {
    case Manager::Openbox:
        return {"openbox", "--sm-disable"};
    case Manager::I3:
        return {"i3", "-c", home + "/i3.config"};
    case Manager::Mutter:
        return {"dbus-run-session", "--", "mutter", "--x11", "--replace", "--sm-disable"};
    case Manager::Kwin:
        return {"dbus-run-session", "--", "kwin_x11", "--replace"};
    case Manager::Xfwm4:
        return {"dbus-run-session", "--", "xfwm4", "--compositor=on", "--sm-client-disable"};
    case Manager::Awesome:
        return {"dbus-run-session", "--", "awesome"};
    case Manager::Fluxbox:
        return {"fluxbox"};
    case Manager::Icewm:
        return {"icewm"};
    case Manager::None:
        break;
    }
    return {};
}

// The manager as the leader of a process group of its own (its session bus and helpers belong
// to it), with its home folder; its output is dropped.
CChildCommand managerStart(const std::vector<std::string>& command, const std::string& home) {
    CChildCommand start = toolCommand(command);
    start.ownGroup = true;
    start.environment = {{"HOME", home},
                         {"XDG_CONFIG_HOME", home + "/.config"},
                         {"XDG_CACHE_HOME", home + "/.cache"},
                         {"XDG_DATA_HOME", home + "/.local/share"},
                         {"XDG_RUNTIME_DIR", home},
                         {"DBUS_SESSION_BUS_ADDRESS", ""}};
    return start;
}

} // namespace

std::string managerTestName(Manager manager) {
    switch (manager) {
    case Manager::None:
        return "NoManager";
    case Manager::Openbox:
        return "Openbox";
    case Manager::I3:
        return "I3";
    case Manager::Mutter:
        return "Mutter";
    case Manager::Kwin:
        return "Kwin";
    case Manager::Xfwm4:
        return "Xfwm4";
    case Manager::Awesome:
        return "Awesome";
    case Manager::Fluxbox:
        return "Fluxbox";
    case Manager::Icewm:
        return "Icewm";
    }
    return "Unknown";
}

CXServer::~CXServer() {
    stop();
}

bool CXServer::start(Manager manager, CScreenMode screen) {
    displayVariable.remember();
    if (!startServer(screen)) {
        return false;
    }
    displayVariable.point(displayName);
    return manager == Manager::None || startManager(manager);
}

bool CXServer::startServer(const CScreenMode& screen) {
    const std::string mode = std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x" +
                             std::to_string(screen.depth);
    displayName = startDisplayServer({"Xvfb", "-screen", "0", mode, "-nolisten", "tcp", "-noreset"}, server,
                                     StartTimeoutMs);
    if (displayName.empty()) {
        failure = "Xvfb did not start (is it installed?)";
        return false;
    }
    return true;
}

bool CXServer::startManager(Manager manager) {
    const std::string name = managerTestName(manager);
    char home[] = "/tmp/vk-wm-XXXXXX";
    if (mkdtemp(home) == nullptr) {
        failure = "cannot make a home folder for " + name;
        return false;
    }
    managerHome = home;
    if (manager == Manager::I3) {
        // A configuration of the current format without a bar: one tile fills the screen.
        std::ofstream config(managerHome + "/i3.config");
        config << "# i3 config file (v4)\nfont pango:monospace 8\n";
        if (!config) {
            failure = "cannot write the i3 configuration";
            return false;
        }
    }
    const std::vector<std::string> command = managerCommand(manager, managerHome);
    if (!managerProcess.start(managerStart(command, managerHome))) {
        failure = "cannot fork for " + name;
        return false;
    }
    // The manager is ready once it announces itself on the root window.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (runCommand("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) {
            std::this_thread::sleep_for(std::chrono::milliseconds(manager == Manager::Openbox ? 100 : 500));
            return true;
        }
        if (!managerProcess.running()) {
            managerProcess.kill();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    failure = command.front() + " for " + name + " did not start (is it installed?)";
    return false;
}

void CXServer::pauseManager(bool paused) {
    managerProcess.signal(paused ? SIGSTOP : SIGCONT);
}

void CXServer::stop() {
    managerProcess.stop(ManagerGraceMs);
    server.stop(ServerGraceMs);
    if (!managerHome.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(managerHome, ignored);
        managerHome.clear();
    }
    displayVariable.restore();
    displayName.clear();
}
