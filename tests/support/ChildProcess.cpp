#include "tests/support/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Where the system cannot close a range of descriptors at once, a child closes those below this
// number one by one (the tests open few).
constexpr int DescriptorsClosed = 1024;
// How long a stopped group's last members are waited for once its leader is gone.
constexpr int GroupGoneMs = 2000;
// How long a tool is given to end by itself once asked.
constexpr int ToolGraceMs = 2000;

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A descriptor that becomes readable when a process ends (see pidfd_open(2)), so that a wait
// wakes at the end itself; where there is none, the process is looked at every 10 ms.
class CEndDescriptor {
public:
    explicit CEndDescriptor(pid_t pid)
        : fd(pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1) {}
    ~CEndDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    CEndDescriptor(const CEndDescriptor&) = delete;
    CEndDescriptor& operator=(const CEndDescriptor&) = delete;

    // For use in a poll(2) set: -1 without a descriptor, which poll leaves out.
    int descriptor() const { return fd; }
    // The longest a poll may wait (below 0: no limit) for this to see the end in time.
    int pollLimit(int timeoutMs) const {
        if (fd >= 0) {
            return timeoutMs;
        }
        return timeoutMs < 0 ? 10 : std::min(10, timeoutMs);
    }
    // Waits for the end, at most timeoutMs (below 0: no limit); it may return earlier.
    void wait(int timeoutMs) const {
        pollfd ending{fd, POLLIN, 0};
        if (fd < 0) {
            sleepMs(pollLimit(timeoutMs));
        } else {
            ::poll(&ending, 1, timeoutMs);
        }
    }

private:
    int fd;
};

// The test's environment with the command's changes, as "NAME=value" entries.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        if (changes.count(text.substr(0, text.find('='))) == 0) {
            entries.push_back(text);
        }
    }
    for (const auto& [name, value] : changes) {
        if (!value.empty()) {
            entries.push_back(name + "=" + value);
        }
    }
    return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// In the child: the descriptor that one standard stream is to be, -1 for a closed one.
int streamSource(const CChildStream& stream, int target) {
    switch (stream.kind()) {
    case CChildStream::Kind::Inherited:
        return target;
    case CChildStream::Kind::NullDevice:
        return ::open("/dev/null", O_RDWR | O_CLOEXEC);
    case CChildStream::Kind::Closed:
        return -1;
    case CChildStream::Kind::Descriptor:
        return stream.fd();
    case CChildStream::Kind::File:
        return ::open(stream.path().c_str(),
                      O_WRONLY | O_CREAT | O_CLOEXEC | (stream.append() ? O_APPEND : O_TRUNC), 0644);
    }
    return -1;
}

// In the child: descriptors 0 to 2 as the command says. Sources are first moved above 2, so that
// putting one stream in place cannot overwrite the source of another.
void arrangeStreams(const CChildCommand& command) {
    const CChildStream* streams[3] = {&command.input, &command.output, &command.error};
    int sources[3] = {-1, -1, -1};
    for (int target = 0; target < 3; ++target) {
        const CChildStream& stream = *streams[target];
        sources[target] = streamSource(stream, target);
        if (sources[target] < 0 && stream.kind() != CChildStream::Kind::Closed) {
            ::_exit(126);
        }
        if (sources[target] >= 0 && sources[target] < 3 && sources[target] != target) {
            sources[target] = ::fcntl(sources[target], F_DUPFD_CLOEXEC, 3);
        }
    }
    for (int target = 0; target < 3; ++target) {
        if (sources[target] == target) {
            ::fcntl(target, F_SETFD, 0);
        } else if (sources[target] >= 0) {
            ::dup2(sources[target], target);
        }
    }
    for (int target = 0; target < 3; ++target) {
        if (sources[target] < 0) {
            ::close(target);
        }
    }
}

// In the child: the descriptors in [from, to) closed, at once where the system can.
void closeRange(int from, int to) {
    if (from >= to || ::close_range(static_cast<unsigned>(from), static_cast<unsigned>(to - 1), 0) == 0) {
        return;
    }
    for (int fd = from; fd < std::min(to, DescriptorsClosed); ++fd) {
        ::close(fd);
    }
}

// In the child: everything above 2 closed but the kept descriptors, which lose close-on-exec.
void closeOtherDescriptors(std::vector<int> keep) {
    std::sort(keep.begin(), keep.end());
    int from = 3;
    for (const int fd : keep) {
        if (fd < from) {
            continue;
        }
        closeRange(from, fd);
        ::fcntl(fd, F_SETFD, 0);
        from = fd + 1;
    }
    closeRange(from, std::numeric_limits<int>::max());
}

} // namespace

CChildCommand toolCommand(std::vector<std::string> arguments) {
    CChildCommand command;
    command.arguments = std::move(arguments);
    command.deathSignal = SIGTERM;
    command.stopGraceMs = ToolGraceMs;
    return command;
}

CChildProcess::~CChildProcess() {
    finish();
}

void CChildProcess::finish() {
    if (id <= 0 || finished) {
        return;
    }
    if (graceMs > 0) {
        stop(graceMs);
    } else {
        kill();
    }
}

void CChildProcess::reset(bool ownGroup, int stopGraceMs) {
    finish();
    id = -1;
    group = ownGroup;
    graceMs = stopGraceMs;
    finished = false;
    ended.reset();
}

bool CChildProcess::start(const CChildCommand& command) {
    reset(command.ownGroup, command.stopGraceMs);
    if (command.arguments.empty()) {
        return false;
    }
    // Everything the child needs is made here: after the fork it only arranges and replaces itself.
    std::vector<std::string> arguments = command.arguments;
    std::vector<std::string> environment = environmentWith(command.environment);
    const std::vector<char*> argv = pointersTo(arguments);
    const std::vector<char*> envp = pointersTo(environment);
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child > 0) {
        id = child;
        return true;
    }
    if (command.ownGroup) {
        ::setpgid(0, 0);
    }
    if (command.deathSignal != 0) {
        ::prctl(PR_SET_PDEATHSIG, command.deathSignal);
    }
    if (!command.directory.empty() && ::chdir(command.directory.c_str()) != 0) {
        ::_exit(126);
    }
    arrangeStreams(command);
    closeOtherDescriptors(command.keep);
    if (command.beforeExec) {
        command.beforeExec();
    }
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
}

bool CChildProcess::fork(const std::function<int()>& body) {
    reset(false, 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    id = child;
    return child > 0;
}

void CChildProcess::reaped(int status) {
    if (WIFEXITED(status)) {
        ended = CChildExit{WEXITSTATUS(status), 0};
    } else {
        ended = CChildExit{-1, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
    }
}

bool CChildProcess::running() {
    if (id <= 0 || ended) {
        return false;
    }
    int status = 0;
    if (::waitpid(id, &status, WNOHANG) == id) {
        reaped(status);
        return false;
    }
    return true;
}

std::optional<CChildExit> CChildProcess::waitExit(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const CEndDescriptor end(id);
    while (running()) {
        const int left = timeoutMs < 0 ? -1 : millisecondsUntil(deadline);
        if (left == 0) {
            break;
        }
        end.wait(left);
    }
    return ended;
}

std::optional<CChildExit> CChildProcess::wait() {
    if (id > 0 && !ended) {
        int status = 0;
        if (::waitpid(id, &status, 0) == id) {
            reaped(status);
        }
    }
    return ended;
}

bool CChildProcess::signal(int number) const {
    if (id <= 0 || (ended && !group)) {
        return false;
    }
    return ::kill(group ? -id : id, number) == 0;
}

void CChildProcess::kill() {
    if (id <= 0 || finished) {
        return;
    }
    signal(SIGKILL);
    wait();
    finished = true;
}

void CChildProcess::stop(int grace) {
    if (id <= 0 || finished) {
        return;
    }
    signal(SIGTERM);
    waitExit(grace);
    kill();
    // The rest of a group (a session bus and its helpers, say) is gone before the test goes on.
    for (int waited = 0; group && waited < GroupGoneMs && ::kill(-id, 0) == 0; waited += 10) {
        sleepMs(10);
    }
}

CChildPipe::CChildPipe() {
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        ends[0] = ends[1] = -1;
        return;
    }
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
}

CChildPipe::~CChildPipe() {
    closeWriteEnd();
    closeReadEnd();
}

void CChildPipe::closeWriteEnd() {
    if (ends[1] >= 0) {
        ::close(ends[1]);
        ends[1] = -1;
    }
}

void CChildPipe::closeReadEnd() {
    if (ends[0] >= 0) {
        ::close(ends[0]);
        ends[0] = -1;
    }
}

bool CChildPipe::fill(int timeoutMs) {
    if (ends[0] < 0) {
        return false;
    }
    pollfd readable{ends[0], POLLIN, 0};
    ::poll(&readable, 1, timeoutMs);
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got > 0) {
            pending.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            // Nothing more for now, or (0) nothing ever again.
            return got < 0 && errno == EAGAIN;
        }
    }
}

bool CChildPipe::read(std::string& into, int timeoutMs) {
    const bool open = fill(timeoutMs);
    into += pending;
    pending.clear();
    return open;
}

std::string CChildPipe::readAll() {
    std::string all;
    while (read(all, -1)) {
    }
    return all;
}

bool CChildPipe::takeLine(std::string& line) {
    const std::size_t end = pending.find('\n');
    if (end == std::string::npos) {
        return false;
    }
    line = pending.substr(0, end);
    pending.erase(0, end + 1);
    return true;
}

bool CChildPipe::readLine(std::string& line, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (bool first = true;; first = false) {
        if (takeLine(line)) {
            return true;
        }
        const int left = timeoutMs < 0 ? -1 : millisecondsUntil(deadline);
        if (!first && left == 0) {
            return false;
        }
        if (!fill(left)) {
            return takeLine(line);
        }
    }
}

CChildRun runToEnd(CChildCommand command, int timeoutMs) {
    CChildRun run;
    CChildPipe output;
    CChildPipe error;
    if (!output.ok() || !error.ok()) {
        return run;
    }
    command.output = CChildStream::descriptor(output.writeEnd());
    command.error = CChildStream::descriptor(error.writeEnd());
    CChildProcess child;
    if (!child.start(command)) {
        return run;
    }
    output.closeWriteEnd();
    error.closeWriteEnd();
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const CEndDescriptor end(child.pid());
    bool outputOpen = true;
    bool errorOpen = true;
    for (;;) {
        // What comes on either pipe, or the end; a pipe whose writers have all gone is left out.
        pollfd readable[3] = {{outputOpen ? output.readEnd() : -1, POLLIN, 0},
                              {errorOpen ? error.readEnd() : -1, POLLIN, 0},
                              {end.descriptor(), POLLIN, 0}};
        ::poll(readable, 3, end.pollLimit(timeoutMs < 0 ? -1 : millisecondsUntil(deadline)));
        outputOpen = output.read(run.output, 0) && outputOpen;
        errorOpen = error.read(run.error, 0) && errorOpen;
        if (!child.running()) {
            output.read(run.output, 0);
            error.read(run.error, 0);
            run.exit = child.end();
            return run;
        }
        if (timeoutMs >= 0 && Clock::now() >= deadline) {
            child.kill();
            run.exit = child.end();
            run.timedOut = true;
            return run;
        }
    }
}

std::string startDisplayServer(std::vector<std::string> command, CChildProcess& server, int timeoutMs) {
    CChildPipe ready;
    if (!ready.ok()) {
        return {};
    }
    command.push_back("-displayfd");
    command.push_back(std::to_string(ready.writeEnd()));
    CChildCommand start = toolCommand(std::move(command));
    start.keep = {ready.writeEnd()};
    if (!server.start(start)) {
        return {};
    }
    ready.closeWriteEnd();
    // The server writes its display number to the pipe once it accepts clients.
    std::string number;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        const bool open = ready.read(number, 100);
        if (number.find('\n') != std::string::npos || !open || !server.running()) {
            break;
        }
    }
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) {
        number.pop_back();
    }
    if (number.empty()) {
        server.stop(ToolGraceMs);
        return {};
    }
    return ":" + number;
}
