#pragma once

// What the end-to-end tests of the Windows program share: a program run in a folder of its
// own, a Wine prefix of the test's own, and waiting for windows on the private X server.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/UniqueDirectory.h"
#include "tests/support/XTools.h"

inline bool waitUntil(const std::function<bool()>& done, int timeoutMs, int stepMs = 100) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
    return done();
}

inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One program run. By default in a scratch folder that holds our bgm.mid and goes with the
// object; given a folder, in that one, which stays. Standard output and error go to
// output.txt there. Killed by its id if it still runs when the object goes.
class CRun {
public:
    explicit CRun(std::vector<std::string> command, std::filesystem::path folder = {})
        : argv(std::move(command)), dir(std::move(folder)), scratch(dir.empty()) {
        if (scratch) {
            dir = makeUniqueDirectory("vk-wine-run");
            if (!dir.empty()) {
                std::filesystem::copy_file(VK_BGM_PATH, dir / "bgm.mid");
            }
        }
    }
    ~CRun() {
        process.kill();
        std::error_code ignored;
        if (scratch) {
            std::filesystem::remove_all(dir, ignored);
        } else {
            std::filesystem::remove(dir / "output.txt", ignored);
        }
    }
    CRun(const CRun&) = delete;
    CRun& operator=(const CRun&) = delete;

    bool start() {
        if (dir.empty()) {
            return false;
        }
        // Standard output and error share one opening of the file, so that neither overwrites
        // the other.
        const int output =
            ::open((dir / "output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (output < 0) {
            return false;
        }
        CChildCommand command;
        command.arguments = argv;
        command.directory = dir.string();
        command.environment = {{"SDL_AUDIODRIVER", "dummy"}};
        command.output = CChildStream::descriptor(output);
        command.error = CChildStream::descriptor(output);
        command.deathSignal = SIGKILL;
        const bool started = process.start(command);
        ::close(output);
        return started;
    }

    std::optional<int> waitExit(int timeoutMs) {
        const std::optional<CChildExit> end = process.waitExit(timeoutMs);
        if (!end) {
            return std::nullopt;
        }
        return end->exited() ? end->code : 1000 + end->signal;
    }

    std::string file(const std::string& name) const { return fileText(dir / name); }
    const std::filesystem::path& folder() const { return dir; }

private:
    std::vector<std::string> argv;
    std::filesystem::path dir;
    bool scratch;
    CChildProcess process;
};

// A Wine prefix of the test's own, made by the project's Wine runner on first use, and its
// wine server stopped and the prefix removed when the object goes.
class CWinePrefix {
public:
    CWinePrefix() : dir(makeUniqueDirectory("vk-wine-prefix")) {
        if (!dir.empty()) {
            setenv("VK_WINEPREFIX", path().c_str(), 1);
        }
    }
    ~CWinePrefix() {
        if (dir.empty()) {
            return;
        }
        runCommand("WINEPREFIX='" + path().string() + "' wineserver -k 2>/dev/null");
        unsetenv("VK_WINEPREFIX");
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    CWinePrefix(const CWinePrefix&) = delete;
    CWinePrefix& operator=(const CWinePrefix&) = delete;

    bool made() { return !dir.empty() && std::system((std::string(VK_WINE_RUN) + " --init").c_str()) == 0; }
    std::filesystem::path path() const { return dir / "prefix"; }

    // Runs a Windows program in the prefix and waits until every program there has ended.
    int run(const std::string& arguments) const {
        const int status =
            std::system((std::string(VK_WINE_RUN) + " " + arguments + " >/dev/null 2>&1").c_str());
        waitIdle();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void waitIdle() const { runCommand("WINEPREFIX='" + path().string() + "' wineserver -w"); }
    // A registry value as the system's reg tool prints it (or its complaint).
    std::string registryValue(const std::string& key, const std::string& value) const {
        return runCommand(std::string(VK_WINE_RUN) + " reg query '" + key + "' /v '" + value +
                          "' 2>/dev/null");
    }
    void setRegistryValue(const std::string& key, const std::string& value, const std::string& type,
                          const std::string& data) const {
        runCommand(std::string(VK_WINE_RUN) + " reg add '" + key + "' /v '" + value + "' /t " + type +
                   " /d '" + data + "' /f >/dev/null 2>&1");
        waitIdle();
    }
    // The folder of a Windows path on drive C.
    std::filesystem::path unixPath(std::string windowsPath) const {
        if (windowsPath.size() < 3 ||
            (windowsPath.compare(0, 3, "C:\\") != 0 && windowsPath.compare(0, 3, "c:\\") != 0)) {
            return {};
        }
        std::string rest = windowsPath.substr(3);
        for (char& c : rest) {
            if (c == '\\') {
                c = '/';
            }
        }
        return path() / "drive_c" / rest;
    }

private:
    std::filesystem::path dir;
};

inline unsigned long waitForWindow(const std::string& title, int timeoutMs) {
    unsigned long found = 0;
    waitUntil(
        [&] {
            std::istringstream in(
                runCommand("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null"));
            in >> found;
            return found != 0;
        },
        timeoutMs);
    return found;
}

// A visible window of that title other than `except`, waited for; 0 when none comes.
inline unsigned long waitForOtherWindow(const std::string& title, unsigned long except, int timeoutMs) {
    unsigned long other = 0;
    waitUntil(
        [&] {
            std::istringstream found(
                runCommand("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null"));
            for (unsigned long candidate = 0; found >> candidate;) {
                if (candidate != except) {
                    other = candidate;
                }
            }
            return other != 0;
        },
        timeoutMs);
    return other;
}

inline void pressKeys(const std::string& keys) {
    runCommand("xdotool key --delay 60 " + keys);
}

inline void activate(unsigned long window) {
    runCommand("xdotool windowactivate --sync " + std::to_string(window) + " 2>/dev/null");
}
