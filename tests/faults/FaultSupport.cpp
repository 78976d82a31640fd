/*
 * Runs child programs for the fault tests, reads back the parameter files they leave and sets up
 * the conditions the tests need: enforced permissions, a scratch directory, counts from the
 * environment. The one-shot and the long-running child are built from the same command and report
 * their end through the same number code. A running child's output gathers in one string that its
 * waiting calls extend and search. The permission and directory classes change the process or the
 * disk when built and undo it when destroyed.
 */
#include "FaultSupport.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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
    // Tested first so that a missing file gives nullopt, distinct from the empty vector of a file
    // that yields no records.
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

// These are capabilities 1, 2 and 3, so the mask is 14 and lies wholly in the first of the two
// 32-bit words.
constexpr std::uint32_t OverrideBits =
    (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH) | (1U << CAP_FOWNER);

bool capabilities(__user_cap_data_struct (&data)[2], bool set) {
    // Version 3 of the interface spreads each set over two data structs; pid 0 means the calling
    // thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

CPermissionsEnforced::CPermissionsEnforced() {
    __user_cap_data_struct data[2] = {};
    if (capabilities(data, false)) {
        savedEffective[0] = data[0].effective;
        savedEffective[1] = data[1].effective;
        // Only the effective set shrinks. The permitted set keeps the bits, without which the
        // destructor could not raise them again.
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
        // Stays false when no probe file could be made, so ok() never claims what was not tested.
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
        // Reads the current sets again so that only the effective words are replaced. This acts on
        // the calling thread, so the object must be destroyed on the thread that built it.
        if (capabilities(data, false)) {
            data[0].effective = savedEffective[0];
            data[1].effective = savedEffective[1];
            capabilities(data, true);
        }
    }
}

namespace {

// The program in directory with the environment changed; killed should the test end first.
CChildCommand faultCommand(const std::vector<std::string>& arguments, const std::string& directory,
                           const std::map<std::string, std::string>& environment) {
    CChildCommand command;
    command.arguments = arguments;
    command.directory = directory;
    command.environment = environment;
    command.deathSignal = SIGKILL;
    return command;
}

// An end as CChildResult gives it.
int decoded(const std::optional<CChildExit>& end) {
    // No known end gives plain -1000, which no signal can produce; SIGKILL (9) gives -991, and a
    // normal exit keeps its own code.
    if (!end) {
        return -1000;
    }
    return end->exited() ? end->code : -1000 + end->signal;
}

} // namespace

CChildResult runChild(const std::vector<std::string>& arguments, const std::string& directory,
                      const std::map<std::string, std::string>& environment, int timeoutSeconds) {
    const CChildRun run = runToEnd(faultCommand(arguments, directory, environment), timeoutSeconds * 1000);
    CChildResult result;
    result.exitCode = decoded(run.exit);
    result.out = run.output;
    result.err = run.error;
    result.timedOut = run.timedOut;
    return result;
}

CRunningChild::CRunningChild(const std::vector<std::string>& arguments, const std::string& directory,
                             const std::map<std::string, std::string>& environment,
                             const std::string& errorFile) {
    if (!out.ok()) {
        return;
    }
    CChildCommand command = faultCommand(arguments, directory, environment);
    command.output = CChildStream::descriptor(out.writeEnd());
    if (!errorFile.empty()) {
        command.error = CChildStream::file(errorFile);
    }
    child.start(command);
    // The child has its own copy by now. While this one stayed open, the pipe would never report
    // end of file.
    out.closeWriteEnd();
}

bool CRunningChild::waitForLine(const std::string& line, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        out.read(collected, 20);
        // The newline keeps a half-written line from matching. The search covers everything
        // collected, so a line found by an earlier call matches again.
        if (collected.find(line + "\n") != std::string::npos) {
            return true;
        }
        if (!running()) {
            // The child may have written between the read above and its end, so the pipe is
            // emptied once more before giving up.
            out.read(collected, 0);
            return collected.find(line + "\n") != std::string::npos;
        }
    }
    return false;
}

bool CRunningChild::running() {
    return child.running();
}

int CRunningChild::kill() {
    child.kill();
    return decoded(child.end());
}

std::optional<int> CRunningChild::waitExit(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        // Reading while waiting keeps the pipe from filling up, which would block the child in a
        // write so that it never ended.
        out.read(collected, 20);
    }
    out.read(collected, 0);
    if (!child.end()) {
        return std::nullopt;
    }
    return decoded(child.end());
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
    // Also reached for a process that ended but is not yet reaped: its status has no VmRSS line.
    return -1;
}

CFaultDirectory::CFaultDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vk-fault-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place. On failure root stays empty, and the
    // destructor then removes nothing.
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
    // The error_code form does not throw on a failed removal, which matters in a destructor.
    std::filesystem::remove_all(root, ignored);
}

long countFromEnvironment(const char* name, long shortForm) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return shortForm;
    }
    const long parsed = std::atol(value);
    // Text that is no number parses as 0, so with a short form of 25, "100" gives 100 while "0",
    // "-5" and "abc" give 25.
    return parsed > 0 ? parsed : shortForm;
}
