#include "XServer.h"

#include "XTools.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int startTimeoutMs = 10000;

// Starts a program whose output is thrown away; it dies with the test.
pid_t spawn(const char* const argv[], int keepFd)
{
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
    }
    for (int fd = 3; fd < 256; ++fd) {
        if (fd != keepFd) close(fd);
    }
    execvp(argv[0], const_cast<char* const*>(argv));
    _exit(127);
}

void stopProcess(pid_t& pid)
{
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

} // namespace

CXServer::~CXServer() { stop(); }

bool CXServer::start(bool withManager)
{
    if (const char* old = std::getenv("DISPLAY"); old != nullptr) {
        hadDisplay = true;
        previousDisplay = old;
    }
    if (!startServer()) return false;
    setenv("DISPLAY", displayName.c_str(), 1);
    return !withManager || startManager();
}

bool CXServer::startServer()
{
    int fds[2];
    if (pipe(fds) != 0) {
        failure = "pipe failed";
        return false;
    }
    const std::string fdText = std::to_string(fds[1]);
    const char* const argv[] = {"Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", "1024x768x24",
                                "-nolisten", "tcp", "-noreset", nullptr};
    serverPid = spawn(argv, fds[1]);
    close(fds[1]);
    if (serverPid < 0) {
        close(fds[0]);
        failure = "cannot fork for Xvfb";
        return false;
    }
    // Xvfb writes its display number to the pipe once it accepts clients.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(startTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<std::size_t>(n));
            if (number.find('\n') != std::string::npos) break;
        }
        if (waitpid(serverPid, nullptr, WNOHANG) == serverPid) {
            serverPid = -1;
            break;
        }
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
        failure = "Xvfb did not start (is it installed?)";
        stopProcess(serverPid);
        return false;
    }
    displayName = ":" + number;
    return true;
}

bool CXServer::startTiling()
{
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
    tilingConfig = name;
    if (!written) {
        failure = "cannot write the i3 configuration";
        return false;
    }
    if (!start(false)) return false;
    const char* const argv[] = {"i3", "-c", tilingConfig.c_str(), nullptr};
    return startManager(argv, "i3");
}

bool CXServer::startManager()
{
    const char* const argv[] = {"openbox", "--sm-disable", nullptr};
    return startManager(argv, "openbox");
}

bool CXServer::startManager(const char* const argv[], const std::string& name)
{
    managerPid = spawn(argv, -1);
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
        if (waitpid(managerPid, nullptr, WNOHANG) == managerPid) {
            managerPid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    failure = name + " did not start (is it installed?)";
    return false;
}

void CXServer::stop()
{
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
        displayName.clear();
    }
}
