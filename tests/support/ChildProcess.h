#pragma once

// The child processes that the tests and the whole-process benchmarks start, in one place: how
// a child is set up (its program, working folder, environment, standard streams, process
// group), how it ends (waiting with a limit, a kill, a stop that asks first) and the pipes its
// output comes back through. Linux only.

#include <csignal>
#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Where one of a child's standard streams goes.
class CChildStream {
public:
    // The test's own stream, as it is.
    static CChildStream inherited() { return CChildStream(Kind::Inherited); }
    // /dev/null, for reading and writing.
    static CChildStream nullDevice() { return CChildStream(Kind::NullDevice); }
    // Not open at all: the child starts with the descriptor closed.
    static CChildStream closed() { return CChildStream(Kind::Closed); }
    // A descriptor of the test, such as the write end of a CChildPipe or a file it opened.
    static CChildStream descriptor(int fd) { return CChildStream(Kind::Descriptor, fd); }
    // A file opened for writing in the child, after it has gone to its working folder (a
    // relative path is taken from there); made when missing, emptied unless append.
    static CChildStream file(std::string path, bool append = false) {
        CChildStream stream(Kind::File);
        stream.filePath = std::move(path);
        stream.appendToFile = append;
        return stream;
    }

    enum class Kind { Inherited, NullDevice, Closed, Descriptor, File };
    Kind kind() const { return streamKind; }
    int fd() const { return fdNumber; }
    const std::string& path() const { return filePath; }
    bool append() const { return appendToFile; }

private:
    explicit CChildStream(Kind kind, int fd = -1) : streamKind(kind), fdNumber(fd) {}
    Kind streamKind;
    int fdNumber;
    std::string filePath;
    bool appendToFile = false;
};

// How a child is started. The program (arguments[0]) is looked up on PATH unless it names a
// path. In the child every descriptor above 2 is closed but those in keep.
struct CChildCommand {
    std::vector<std::string> arguments;
    // Its working folder; empty: the test's.
    std::string directory;
    // Changes to the test's environment; an empty value removes the variable.
    std::map<std::string, std::string> environment;
    CChildStream input = CChildStream::nullDevice();
    CChildStream output = CChildStream::nullDevice();
    CChildStream error = CChildStream::nullDevice();
    // Descriptors of the test that the child keeps under their numbers (such as the end of a
    // pipe it is told to write to).
    std::vector<int> keep;
    // The leader of a process group of its own: signals, kills and stops then go to the whole
    // group (what it started too).
    bool ownGroup = false;
    // Sent to the child when the thread that started it ends; 0 sends nothing.
    int deathSignal = SIGTERM;
    // When the object goes while the child runs: 0 kills it at once; otherwise it is asked to end
    // (SIGTERM) and killed if it has not within this many milliseconds.
    int stopGraceMs = 0;
    // Runs in the child last, just before the program replaces it (a resource limit, say).
    std::function<void()> beforeExec;
};

// A server or tool that a test starts beside what it tests: found on PATH, its output thrown
// away, asked to end when the object goes or the test ends, killed two seconds later.
CChildCommand toolCommand(std::vector<std::string> arguments);

// How a child ended: its exit code, or the signal that ended it.
struct CChildExit {
    int code = 0;
    int signal = 0;
    bool exited() const { return signal == 0; }
};

// A child process of the test, reaped by this object alone. One that still runs when the object
// goes is ended as its command says (by default killed at once).
class CChildProcess {
public:
    CChildProcess() = default;
    explicit CChildProcess(const CChildCommand& command) { start(command); }
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Starts the command; false when it cannot fork. In the child, a working folder that cannot
    // be entered or a stream that cannot be opened ends it with 126, a program that cannot be run
    // with 127.
    bool start(const CChildCommand& command);
    // Runs body in a forked copy of the test, without a new program; body's result is the
    // child's exit code. For code that must die or change its limits away from the test.
    bool fork(const std::function<int()>& body);

    pid_t pid() const { return id; }
    bool started() const { return id > 0; }
    // Whether it runs still; one that has ended is reaped.
    bool running();
    // Its end, once it has ended within timeoutMs (0: only looks; below 0: however long that
    // takes); nothing while it runs.
    std::optional<CChildExit> waitExit(int timeoutMs);
    // Its end, however long that takes; nothing when it was never started.
    std::optional<CChildExit> wait();
    // Sends it (or its group) a signal; false when there is nobody to send it to.
    bool signal(int number) const;
    // Kills it (or its group, also once the leader has ended) with SIGKILL and reaps it.
    void kill();
    // Asks it (or its group) to end with SIGTERM, kills what is left after grace milliseconds
    // and reaps it; a group is waited for up to two seconds more, until it is gone wholly.
    void stop(int grace);
    // Its end once it has been reaped.
    const std::optional<CChildExit>& end() const { return ended; }

    // Ends it as its command says, as the object's end would; nothing once kill() or stop() has.
    void finish();

private:
    void reset(bool ownGroup, int stopGraceMs);
    void reaped(int status);
    pid_t id = -1;
    bool group = false;
    int graceMs = 0;
    bool finished = false;
    std::optional<CChildExit> ended;
};

// A pipe from a child to the test: the child gets writeEnd() as one of its streams (or keeps
// it), the test reads what comes. Both ends are closed on exec in other children and go with
// the object.
class CChildPipe {
public:
    CChildPipe();
    ~CChildPipe();
    CChildPipe(const CChildPipe&) = delete;
    CChildPipe& operator=(const CChildPipe&) = delete;

    bool ok() const { return ends[0] >= 0; }
    int readEnd() const { return ends[0]; }
    int writeEnd() const { return ends[1]; }
    // The test's copy of the write end, closed once the child has its own, so that the end of
    // the child's writing is seen.
    void closeWriteEnd();
    void closeReadEnd();

    // Appends what comes within timeoutMs: waits that long at most for the first bytes, then
    // takes all that is there. False once every writer has gone and everything is read.
    bool read(std::string& into, int timeoutMs);
    // Everything until every writer has gone.
    std::string readAll();
    // The next whole line (without its line feed), when one comes within timeoutMs (below 0: for
    // as long as the pipe is open); a part of a line is kept for the next call.
    bool readLine(std::string& line, int timeoutMs);

private:
    // Adds what comes within timeoutMs to pending; false once every writer has gone.
    bool fill(int timeoutMs);
    bool takeLine(std::string& line);
    int ends[2] = {-1, -1};
    std::string pending;
};

// What a child that was run to its end wrote on its standard output and error, and how it
// ended; timedOut when it was killed at the limit.
struct CChildRun {
    std::optional<CChildExit> exit;
    std::string output;
    std::string error;
    bool timedOut = false;
};

// Runs the command to its end with its standard output and error (whatever the command says of
// them) collected, and kills it with SIGKILL at timeoutMs (below 0: never). No exit when it could
// not start.
CChildRun runToEnd(CChildCommand command, int timeoutMs);

// Starts an X server (command and its arguments; "-displayfd" is added) that picks a free
// display number itself, and waits until it accepts clients. The display's name (":N"), or
// empty when the server does not come up within timeoutMs; server then runs no more.
std::string startDisplayServer(std::vector<std::string> command, CChildProcess& server, int timeoutMs);
