/*
 * Runs a private X server for the tests and points DISPLAY at it, with openbox, i3 or no window
 * manager. The server has to be up and DISPLAY set before a manager is spawned, since the manager
 * finds its screen through it. The start functions return false and leave the reason in failure.
 * stop, also called by the destructor, ends both processes, removes the i3 configuration and
 * restores DISPLAY.
 */
#include "XServer.h"

#include "ChildProcess.h"
#include "XTools.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int startTimeoutMs = 10000;

} // namespace

CXServer::~CXServer() {
    stop();
}

bool CXServer::start(bool withManager) {
    // An unset DISPLAY is remembered apart from an empty one, so that stop can unset it again.
    if (const char* old = std::getenv("DISPLAY"); old != nullptr) {
        hadDisplay = true;
        previousDisplay = old;
    }
    if (!startServer())
        return false;
    setenv("DISPLAY", displayName.c_str(), 1);
    return !withManager || startManager();
}

bool CXServer::startServer() {
    // With -noreset the server keeps its state when its last client disconnects.
    displayName = startDisplayServer({"Xvfb", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
                                     serverPid, startTimeoutMs);
    if (displayName.empty()) {
        failure = "Xvfb did not start (is it installed?)";
        return false;
    }
    return true;
}

bool CXServer::startTiling() {
    char name[] = "/tmp/vk-i3-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
        failure = "cannot write the i3 configuration";
        return false;
    }
    // A configuration of the current format without a bar: one tile fills the screen.
    const std::string config = "# i3 config file (v4)\nfont pango:monospace 8\n";
    const bool written = write(fd, config.data(), config.size()) == static_cast<ssize_t>(config.size());
    close(fd);
    // Stored before the write is checked, so that stop removes the file after a failed write too.
    tilingConfig = name;
    if (!written) {
        failure = "cannot write the i3 configuration";
        return false;
    }
    if (!start(false))
        return false;
    const char* const argv[] = {"i3", "-c", tilingConfig.c_str(), nullptr};
    return startManager(argv, "i3");
}

bool CXServer::startManager() {
    const char* const argv[] = {"openbox", "--sm-disable", nullptr};
    return startManager(argv, "openbox");
}

bool CXServer::startManager(const char* const argv[], const std::string& name) {
    managerPid = spawnProcess(argv, -1);
    if (managerPid < 0) {
        failure = "cannot fork for " + name;
        return false;
    }
    // The manager is ready once it announces itself on the root window.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(startTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (runCommand("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return true;
        }
        // The manager has already exited and is reaped by this call, so its pid is forgotten and
        // the wait ends early.
        if (waitpid(managerPid, nullptr, WNOHANG) == managerPid) {
            managerPid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    failure = name + " did not start (is it installed?)";
    return false;
}

void CXServer::stop() {
    stopProcess(managerPid);
    stopProcess(serverPid);
    if (!tilingConfig.empty()) {
        unlink(tilingConfig.c_str());
        tilingConfig.clear();
    }
    if (!displayName.empty()) {
        if (hadDisplay) {
            setenv("DISPLAY", previousDisplay.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
        // With the name cleared, a second stop leaves DISPLAY alone.
        displayName.clear();
    }
}
