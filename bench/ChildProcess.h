#pragma once

// What the whole-process probes share: the clock they time with and the end of the program they
// started.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <ctime>
#include <thread>

inline long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Ends the program: SIGTERM, and SIGKILL when it has not gone within five seconds.
inline void stopChild(pid_t pid) {
    kill(pid, SIGTERM);
    for (int n = 0; n < 500; ++n) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}
