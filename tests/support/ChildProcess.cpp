/*
 * Starts child programs with their standard streams on /dev/null, ends them again, and brings up a
 * display server on top of both. The server gets the write end of a pipe and reports its display
 * number there, so startup watches that pipe, the child's exit and a deadline together. A pid of
 * -1 marks a child that has already been reaped.
 */
#include "tests/support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

pid_t spawnProcess(const char* const argv[], int keepFd) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
    }
    // Descriptors 3 to 255 are closed except keepFd, which stays open under the same number across
    // exec.
    for (int fd = 3; fd < 256; ++fd) {
        if (fd != keepFd) {
            close(fd);
        }
    }
    execvp(argv[0], const_cast<char* const*>(argv));
    // _exit skips the exit handlers and buffered output copied from the test by fork, which must
    // not run twice.
    _exit(127);
}

void stopProcess(pid_t& pid) {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    // 200 looks, 10 ms apart, give the child about two seconds before SIGKILL.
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

std::string startDisplayServer(std::vector<std::string> command, pid_t& pid, int timeoutMs) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    command.push_back("-displayfd");
    command.push_back(std::to_string(fds[1]));
    std::vector<const char*> argv;
    for (const std::string& word : command) {
        argv.push_back(word.c_str());
    }
    argv.push_back(nullptr);
    pid = spawnProcess(argv.data(), fds[1]);
    // While the test held this copy open, read() could not report end of file after the server's
    // death.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {};
    }
    // The server writes its display number to the pipe once it accepts clients.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            number.append(buffer, static_cast<std::size_t>(n));
            if (number.find('\n') != std::string::npos) {
                break;
            }
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            break;
        }
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) {
        number.pop_back();
    }
    if (number.empty()) {
        stopProcess(pid);
        return {};
    }
    return ":" + number;
}
