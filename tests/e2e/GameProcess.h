#pragma once

#include "tests/support/ChildProcess.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// One run of the built game as its player starts it: its own process, in a
// scratch working directory that holds our "bgm.mid", with SDL's disk audio
// driver writing the sound to "audio.raw" there, and the debug output on.
// Standard output and error go to files in that directory. The process is killed by its id if it is still
// running when the object goes.
class CGameProcess {
public:
    // A fresh scratch directory; removed again with the object.
    CGameProcess();
    // Another run in the same directory, for a second start.
    explicit CGameProcess(const std::string& directory);
    ~CGameProcess();
    CGameProcess(const CGameProcess&) = delete;
    CGameProcess& operator=(const CGameProcess&) = delete;

    bool start();
    // The exit code once the game has ended by itself within the time.
    std::optional<int> waitExit(int timeoutMs);
    void kill();
    bool running();

    pid_t pid() const { return process.pid(); }
    const std::string& directory() const { return dir; }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    // The contents of a file of the working directory, or nothing without one.
    std::optional<std::string> file(const std::string& name) const;
    std::string debugOutput() const;

private:
    std::string dir;
    bool ownsDirectory = false;
    CChildProcess process;
};

// The records of a parameter file ("key=value/" one after the other) in order.
std::vector<std::pair<std::string, std::string>> parameterRecords(const std::string& text);
