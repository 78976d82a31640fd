#include "GameProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The leak checker of sanitizer builds is told to ignore libdbus's read
// buffer of the session bus, which SDL gives back only at its full shutdown.
// The release binary carries no suppressions of its own; they come from here.
constexpr const char* LeakSuppressions = "leak:libdbus-1.so\n";

} // namespace

CGameProcess::CGameProcess() {
    char name[] = "/tmp/vk-e2e-XXXXXX";
    if (mkdtemp(name) != nullptr) {
        dir = name;
        ownsDirectory = true;
        std::filesystem::copy_file(VK_BGM_PATH, dir + "/bgm.mid");
        std::ofstream(dir + "/lsan.supp") << LeakSuppressions;
    }
}

CGameProcess::CGameProcess(const std::string& directory) : dir(directory) {}

CGameProcess::~CGameProcess() {
    kill();
    if (ownsDirectory) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

bool CGameProcess::start() {
    if (dir.empty()) {
        return false;
    }
    processId = fork();
    if (processId == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (chdir(dir.c_str()) != 0) {
            _exit(126);
        }
        const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        for (int fd = 3; fd < 256; ++fd) {
            close(fd);
        }
        // The debug output goes to stderr.txt, to be shown when a test fails.
        setenv("VARNEL_KODRAX_DEBUG", "1", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir + "/audio.raw").c_str(), 1);
        setenv("LSAN_OPTIONS", ("suppressions=" + dir + "/lsan.supp").c_str(), 1);
        execl(VK_GAME_PATH, VK_GAME_PATH, nullptr);
        _exit(127);
    }
    return processId > 0;
}

std::optional<int> CGameProcess::waitExit(int timeoutMs) {
    if (processId <= 0) {
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(processId, &status, WNOHANG) == processId) {
            processId = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

bool CGameProcess::running() {
    if (processId <= 0) {
        return false;
    }
    int status = 0;
    if (waitpid(processId, &status, WNOHANG) == processId) {
        processId = -1;
        return false;
    }
    return true;
}

void CGameProcess::kill() {
    if (processId > 0) {
        ::kill(processId, SIGKILL);
        waitpid(processId, nullptr, 0);
        processId = -1;
    }
}

std::optional<std::string> CGameProcess::file(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string CGameProcess::debugOutput() const {
    return file("stderr.txt").value_or("") + file("stdout.txt").value_or("");
}

std::vector<std::pair<std::string, std::string>> parameterRecords(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> records;
    std::size_t from = 0;
    for (std::size_t slash; (slash = text.find('/', from)) != std::string::npos; from = slash + 1) {
        const std::string record = text.substr(from, slash - from);
        const std::size_t equals = record.find('=');
        records.emplace_back(record.substr(0, equals),
                             equals == std::string::npos ? std::string() : record.substr(equals + 1));
    }
    return records;
}
