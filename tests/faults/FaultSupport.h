#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include "tests/support/ChildProcess.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Helpers shared by the fault tests.

// The ten keys the game writes, in the order it writes them.
extern const std::vector<std::string> gameKeys;

// The records of a parameter file as the game would load them; nothing when it does not open.
// The load's trace is swallowed.
std::optional<std::vector<std::pair<std::string, std::string>>> recordsIn(const std::string& path);

// The value of every one of the ten keys that the file holds, as its text in the file.
std::map<std::string, std::string> gameKeysIn(const std::string& path);

// Root passes every permission check. For its lifetime this lowers the capabilities that let it
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER) from the calling thread's effective set,
// so that permission bits hold for root as for any user; for other users it changes nothing.
// ok() tells whether a file of mode 000 really cannot be opened now.
class CPermissionsEnforced {
public:
    CPermissionsEnforced();
    ~CPermissionsEnforced();
    CPermissionsEnforced(const CPermissionsEnforced&) = delete;
    CPermissionsEnforced& operator=(const CPermissionsEnforced&) = delete;
    bool ok() const { return enforced; }

private:
    bool lowered = false;
    bool enforced = false;
    std::uint32_t savedEffective[2] = {0, 0};
};

// A child program with its standard output (and optionally standard error) collected.
struct CChildResult {
    int exitCode = -1000; // -1000 + signal number when killed by a signal
    std::string out;
    std::string err;
    bool timedOut = false;
};

// Runs the program with these arguments in directory, with the environment changed by
// environment (an empty value removes the variable), for at most timeoutSeconds; a child that
// takes longer is killed and reported as timed out.
CChildResult runChild(const std::vector<std::string>& arguments, const std::string& directory,
                      const std::map<std::string, std::string>& environment, int timeoutSeconds);

// A started child that keeps running until it is killed; its pid, and its output read so far.
// Its standard error goes to errorFile, or nowhere without one.
class CRunningChild {
public:
    CRunningChild(const std::vector<std::string>& arguments, const std::string& directory,
                  const std::map<std::string, std::string>& environment, const std::string& errorFile = "");
    CRunningChild(const CRunningChild&) = delete;
    CRunningChild& operator=(const CRunningChild&) = delete;

    pid_t pid() const { return child.pid(); }
    // Waits until a line equal to line has been written to standard output.
    bool waitForLine(const std::string& line, int timeoutMs);
    // Kills with SIGKILL and reaps; the child's exit status as in CChildResult.
    int kill();
    // Reaps a child that ended by itself within timeoutMs; nothing if it still runs.
    std::optional<int> waitExit(int timeoutMs);
    bool running();
    const std::string& output() const { return collected; }

private:
    CChildPipe out;
    CChildProcess child;
    std::string collected;
};

// Resident set of a process in kilobytes, from /proc; -1 if it cannot be read.
long residentKilobytes(pid_t pid);

// A fresh directory, removed with its contents (permissions restored first) afterwards.
class CFaultDirectory {
public:
    CFaultDirectory();
    ~CFaultDirectory();
    CFaultDirectory(const CFaultDirectory&) = delete;
    CFaultDirectory& operator=(const CFaultDirectory&) = delete;
    const std::string& path() const { return root; }
    std::string file(const std::string& name) const { return root + "/" + name; }

private:
    std::string root;
};

// A count from the environment for the long forms of the tests, else the short one.
long countFromEnvironment(const char* name, long shortForm);
