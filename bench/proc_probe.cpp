// Whole-process figures of one program run: start-up to the first frame on the screen, CPU over
// a quiet stretch, and peak memory.
//
//   bench_proc_probe [--settle-ms N] [--measure-ms M] [--then COMMAND] [--smaps FILE] -- PROGRAM [ARGS...]
//
// The program is started with VK_REPORT_FIRST_FRAME=1, which makes it write
// "VK_FIRST_FRAME <ns>" (CLOCK_MONOTONIC) to standard error once its first present onto a shown
// window has returned; start-up is that moment less the moment just before fork. COMMAND (a
// shell command, "{pid}" replaced by the program's process id) then runs, for example to press
// a key. After N ms more, the CPU time of all its threads is sampled, again after M ms; then its
// peak resident set (VmHWM) and the resident set's anonymous and file-backed parts (RssAnon,
// RssFile) are read, its memory map with each mapping's resident size is copied to FILE
// (/proc/<pid>/smaps) when asked, and it is sent SIGTERM.
//
// Prints one line: "startup_ms=<f> cpu_pct=<f> cpu_pct_ticks=<f> hwm_kb=<n> anon_kb=<n>
// file_kb=<n>", where cpu_pct comes from the threads' run time in nanoseconds
// (/proc/<pid>/task/*/schedstat) and cpu_pct_ticks from utime + stime in /proc/<pid>/stat (clock
// ticks).
#include "bench/MonotonicClock.h"
#include "bench/ProbedProgram.h"
#include "tests/support/ChildProcess.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// utime + stime of the whole process, in clock ticks.
long long cpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    // Fields after the command: state is field 3; utime and stime are fields 14 and 15.
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            utime = std::atoll(field.c_str());
        }
        if (index == 15) {
            stime = std::atoll(field.c_str());
            break;
        }
    }
    return utime + stime;
}

// Run time on a processor of every thread now alive, in nanoseconds.
long long cpuNs(pid_t pid) {
    long long total = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "schedstat");
        long long ns = 0;
        if (in >> ns) {
            total += ns;
        }
    }
    return total;
}

// A figure of /proc/<pid>/status, such as "VmHWM:" (in kB), or -1.
long long statusField(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name, 0) == 0) {
            return std::atoll(line.c_str() + name.size());
        }
    }
    return -1;
}

void sleepMs(long ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

int main(int argc, char** argv) {
    long settleMs = 1000;
    long measureMs = 10000;
    std::string then;
    std::string smapsCopy;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (first + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", arg.c_str());
            return 2;
        }
        if (arg == "--settle-ms") {
            settleMs = std::atol(argv[++first]);
        } else if (arg == "--measure-ms") {
            measureMs = std::atol(argv[++first]);
        } else if (arg == "--then") {
            then = argv[++first];
        } else if (arg == "--smaps") {
            smapsCopy = argv[++first];
        } else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (first >= argc) {
        std::fprintf(
            stderr,
            "usage: %s [--settle-ms N] [--measure-ms M] [--then CMD] [--smaps FILE] -- PROGRAM [ARGS]\n",
            argv[0]);
        return 2;
    }

    // The program's standard input and output are this one's; its standard error comes here.
    CChildPipe errors;
    if (!errors.ok()) {
        return 1;
    }
    const CChildCommand launch = probedProgram(argv + first, argv + argc, errors.writeEnd());
    CChildProcess program;
    const long long started = monotonicNs();
    if (!program.start(launch)) {
        return 1;
    }
    errors.closeWriteEnd();
    const pid_t pid = program.pid();

    // The first-frame line, within 30 seconds; the rest of the program's standard error is read
    // and dropped so that it never blocks on a full pipe.
    long long firstFrame = -1;
    const long long deadline = started + 30'000'000'000LL;
    for (std::string line;
         firstFrame < 0 &&
         errors.readLine(line, std::max(0, static_cast<int>((deadline - monotonicNs()) / 1000000)));) {
        if (line.rfind("VK_FIRST_FRAME ", 0) == 0) {
            firstFrame = std::atoll(line.c_str() + 15);
        }
    }
    std::thread drain([&errors] {
        for (std::string dropped; errors.read(dropped, -1);) {
            dropped.clear();
        }
    });
    if (firstFrame < 0) {
        std::fprintf(stderr, "%s: no first frame reported\n", argv[first]);
        program.finish();
        drain.join();
        return 1;
    }

    if (!then.empty()) {
        std::string command = then;
        for (std::size_t at; (at = command.find("{pid}")) != std::string::npos;) {
            command.replace(at, 5, std::to_string(pid));
        }
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "the command failed: %s\n", command.c_str());
        }
    }
    sleepMs(settleMs);
    const long long ticks0 = cpuTicks(pid);
    const long long ns0 = cpuNs(pid);
    const long long wall0 = monotonicNs();
    sleepMs(measureMs);
    const long long ticks1 = cpuTicks(pid);
    const long long ns1 = cpuNs(pid);
    const double wall = static_cast<double>(monotonicNs() - wall0);
    const long long peak = statusField(pid, "VmHWM:");
    const long long anon = statusField(pid, "RssAnon:");
    const long long file = statusField(pid, "RssFile:");
    if (!smapsCopy.empty()) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
        std::ofstream out(smapsCopy);
        out << in.rdbuf();
    }
    program.finish();
    drain.join();

    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("startup_ms=%.2f cpu_pct=%.3f cpu_pct_ticks=%.3f hwm_kb=%lld anon_kb=%lld file_kb=%lld\n",
                static_cast<double>(firstFrame - started) / 1e6,
                100.0 * static_cast<double>(ns1 - ns0) / wall,
                100.0 * static_cast<double>(ticks1 - ticks0) / tick / (wall / 1e9), peak, anon, file);
    return 0;
}
