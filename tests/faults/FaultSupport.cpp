#include "FaultSupport.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "persist/ParamIO.h"
#include "platform/os/DebugOutput.h"

const std::vector<std::string> gameKeys = {"hi-lines", "hi-quads", "st-df", "st-ds", "st-dn",
                                           "st-cw",    "st-ch",    "st-wx", "st-wy", "st-fs"};

std::optional<std::vector<std::pair<std::string, std::string>>> recordsIn(const std::string& path) {
    if (!CParamIO::fileExists(path)) {
        return std::nullopt;
    }
    CParamIO io;
    {
        platform::CDebugSinkScope quiet([](std::string_view) {});
        io.loadStateFromFile(path);
    }
    std::vector<std::pair<std::string, std::string>> records;
    for (const CParam& param : io.params()) {
        records.emplace_back(param.strParamName,
                             param.isText() ? param.strParamData : std::to_string(param.nParamData));
    }
    return records;
}

std::map<std::string, std::string> gameKeysIn(const std::string& path) {
    std::map<std::string, std::string> found;
    for (const auto& [name, value] :
         recordsIn(path).value_or(std::vector<std::pair<std::string, std::string>>{})) {
        for (const std::string& key : gameKeys) {
            if (name == key && found.count(key) == 0) {
                found[key] = value;
            }
        }
    }
    return found;
}

namespace {

constexpr std::uint32_t OverrideBits =
    (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH) | (1U << CAP_FOWNER);

bool capabilities(__user_cap_data_struct (&data)[2], bool set) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

CPermissionsEnforced::CPermissionsEnforced() {
    __user_cap_data_struct data[2] = {};
    if (capabilities(data, false)) {
        savedEffective[0] = data[0].effective;
        savedEffective[1] = data[1].effective;
        data[0].effective &= ~OverrideBits;
        lowered = capabilities(data, true);
    }
    // The proof: a file nobody may read must refuse to open.
    char probe[] = "/tmp/vk-permission-probe-XXXXXX";
    const int made = ::mkstemp(probe);
    if (made >= 0) {
        ::close(made);
        ::chmod(probe, 0);
        const int opened = ::open(probe, O_RDONLY | O_CLOEXEC);
        enforced = opened < 0;
        if (opened >= 0) {
            ::close(opened);
        }
        ::unlink(probe);
    }
}

CPermissionsEnforced::~CPermissionsEnforced() {
    if (lowered) {
        __user_cap_data_struct data[2] = {};
        if (capabilities(data, false)) {
            data[0].effective = savedEffective[0];
            data[1].effective = savedEffective[1];
            capabilities(data, true);
        }
    }
}

namespace {

pid_t spawn(const std::vector<std::string>& arguments, const std::string& directory,
            const std::map<std::string, std::string>& environment, int outFd, int errFd) {
    const pid_t child = ::fork();
    if (child != 0) {
        return child;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::chdir(directory.c_str()) != 0) {
        ::_exit(126);
    }
    for (const auto& [name, value] : environment) {
        if (value.empty()) {
            ::unsetenv(name.c_str());
        } else {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    const int devNull = ::open("/dev/null", O_RDWR);
    ::dup2(devNull, STDIN_FILENO);
    ::dup2(outFd, STDOUT_FILENO);
    ::dup2(errFd >= 0 ? errFd : devNull, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

int decoded(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? -1000 + WTERMSIG(status) : -1000;
}

void readAvailable(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return;
        }
        into.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

CChildResult runChild(const std::vector<std::string>& arguments, const std::string& directory,
                      const std::map<std::string, std::string>& environment, int timeoutSeconds) {
    CChildResult result;
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        return result;
    }
    const pid_t child = spawn(arguments, directory, environment, out[1], err[1]);
    ::close(out[1]);
    ::close(err[1]);
    ::fcntl(out[0], F_SETFL, O_NONBLOCK);
    ::fcntl(err[0], F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        ::poll(fds, 2, 50);
        readAvailable(out[0], result.out);
        readAvailable(err[0], result.err);
        if (::waitpid(child, &status, WNOHANG) == child) {
            readAvailable(out[0], result.out);
            readAvailable(err[0], result.err);
            result.exitCode = decoded(status);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            result.timedOut = true;
            result.exitCode = decoded(status);
            break;
        }
    }
    ::close(out[0]);
    ::close(err[0]);
    return result;
}

CRunningChild::CRunningChild(const std::vector<std::string>& arguments, const std::string& directory,
                             const std::map<std::string, std::string>& environment,
                             const std::string& errorFile) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return;
    }
    const int err =
        errorFile.empty() ? -1 : ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    child = spawn(arguments, directory, environment, out[1], err);
    ::close(out[1]);
    if (err >= 0) {
        ::close(err);
    }
    outFd = out[0];
    ::fcntl(outFd, F_SETFL, O_NONBLOCK);
}

CRunningChild::~CRunningChild() {
    kill();
    if (outFd >= 0) {
        ::close(outFd);
    }
}

void CRunningChild::drain(int timeoutMs) {
    pollfd fd{outFd, POLLIN, 0};
    ::poll(&fd, 1, timeoutMs);
    readAvailable(outFd, collected);
}

bool CRunningChild::waitForLine(const std::string& line, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        drain(20);
        if (collected.find(line + "\n") != std::string::npos) {
            return true;
        }
        if (!running()) {
            drain(0);
            return collected.find(line + "\n") != std::string::npos;
        }
    }
    return false;
}

bool CRunningChild::running() {
    if (child <= 0 || status) {
        return false;
    }
    int raw = 0;
    if (::waitpid(child, &raw, WNOHANG) == child) {
        status = decoded(raw);
        return false;
    }
    return true;
}

int CRunningChild::kill() {
    if (child > 0 && !status) {
        ::kill(child, SIGKILL);
        int raw = 0;
        ::waitpid(child, &raw, 0);
        status = decoded(raw);
    }
    return status.value_or(-1000);
}

std::optional<int> CRunningChild::waitExit(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        drain(20);
    }
    drain(0);
    return status;
}

long residentKilobytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (in >> word) {
        if (word == "VmRSS:") {
            long kb = -1;
            in >> kb;
            return kb;
        }
    }
    return -1;
}

CFaultDirectory::CFaultDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vk-fault-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
        root = pattern;
    } else {
        ADD_FAILURE() << "no scratch directory";
    }
}

CFaultDirectory::~CFaultDirectory() {
    if (root.empty()) {
        return;
    }
    std::error_code ignored;
    ::chmod(root.c_str(), 0755);
    std::filesystem::remove_all(root, ignored);
}

long countFromEnvironment(const char* name, long shortForm) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return shortForm;
    }
    const long parsed = std::atol(value);
    return parsed > 0 ? parsed : shortForm;
}
