#pragma once

// The clock the whole-process probes time with, the one the program under test reports its
// moments in.
#include <ctime>

inline long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}
