// The real program and what it says on its standard streams: the command line, one line for a
// display it cannot open (naming a lack of descriptors), the debug output only when asked for,
// one line for a save that cannot be written (also under a file size limit); closed standard
// streams, standard error whose reader goes away, a hang-up and a lost X connection, none of
// which may hang it, end it without saving or lose a setting.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "FaultSupport.h"
#include "tests/support/XServer.h"
#include "tests/support/XTools.h"

namespace {

using ::testing::HasSubstr;

constexpr int StartTimeoutMs = 15000;
constexpr int ExitTimeoutMs = 15000;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The debug output's load failure for a first start, as the terminal shows it (decoded).
const std::string firstStartLoadFailure =
    "ERROR: File.open() failed. [ type -] recoverable [ locale -] CParamIO.loadStateFromFile() [ info -] "
    "\"hi-score.dat\" ファイルのopenの失敗/ 復帰可能\n";

// The environment of every run in directory: dummy audio, the debug output off, and whatever the
// case adds. Sanitizer builds: what system libraries keep for good is not ours (see
// LeakSuppressions.cpp).
std::map<std::string, std::string> gameEnvironment(const CFaultDirectory& directory,
                                                   std::map<std::string, std::string> more = {}) {
    std::ofstream(directory.file("lsan.supp")) << "leak:libdbus-1.so\n";
    more.emplace("LSAN_OPTIONS", "print_suppressions=0:suppressions=" + directory.file("lsan.supp"));
    more.emplace("SDL_AUDIODRIVER", "dummy");
    more.emplace("VARNEL_KODRAX_DEBUG", "");
    return more;
}

// --- without a display -------------------------------------------------------------------

TEST(ProgramStreamsCommandLine, HelpAndVersionGoToStandardOutputAndEndWithZero) {
    CFaultDirectory directory;
    const auto env = gameEnvironment(directory, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    const CChildResult help = runChild({VK_GAME_BINARY, "--help"}, directory.path(), env, 30);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: varnel-kodrax ", 0), 0U) << help.out;
    EXPECT_THAT(help.out, HasSubstr("hi-score.dat"));
    EXPECT_EQ(help.err, "");

    const CChildResult version = runChild({VK_GAME_BINARY, "--version"}, directory.path(), env, 30);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "varnel-kodrax " VK_PROJECT_VERSION "\n");
    EXPECT_EQ(version.err, "");

    // An unknown option: one line naming it, then the usage, on standard error; exit code 2.
    const CChildResult unknown = runChild({VK_GAME_BINARY, "--frobnicate"}, directory.path(), env, 30);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "varnel-kodrax: unknown option '--frobnicate'\n" + help.out);
    // None of them touched the player's files.
    EXPECT_FALSE(std::filesystem::exists(directory.file("hi-score.dat")));
}

// A display number that no server holds here.
std::string unusedDisplay() {
    for (int number = 7300;; ++number) {
        const std::string n = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) &&
            !std::filesystem::exists("/tmp/.X" + n + "-lock")) {
            return ":" + n;
        }
    }
}

// A display that is named but not there: exit code 255 and one line that names it, as without
// any display (no line of the Wayland library, which is never asked).
TEST(ProgramStreamsUnreachableDisplay, EndsWithCode255AndOneLineNamingTheDisplay) {
    CFaultDirectory directory;
    const std::string display = unusedDisplay();
    const CChildResult run = runChild({VK_GAME_BINARY}, directory.path(),
                                      gameEnvironment(directory, {{"DISPLAY", display},
                                                                  {"WAYLAND_DISPLAY", ""},
                                                                  {"XDG_RUNTIME_DIR", ""},
                                                                  {"SDL_VIDEODRIVER", ""}}),
                                      60);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.err, "varnel-kodrax: cannot open the display \"" + display + "\"\n");
    EXPECT_FALSE(std::filesystem::exists(directory.file("hi-score.dat")));
}

// --- on a private X server ---------------------------------------------------------------

// The real program on the test's X server, in its own directory. By default its standard input
// and output are /dev/null and its standard error goes to "stderr.txt" there; arrange changes
// that (or more) before it starts.
class CProgram {
public:
    CProgram(const CFaultDirectory& directory, const std::map<std::string, std::string>& environment,
             const std::vector<std::string>& arguments = {},
             const std::function<void(CChildCommand&)>& arrange = {})
        : errorPath(directory.file("stderr.txt")) {
        CChildCommand command;
        command.arguments = {VK_GAME_BINARY};
        command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
        command.directory = directory.path();
        command.environment = gameEnvironment(directory, environment);
        command.error = CChildStream::file(errorPath);
        command.deathSignal = SIGKILL;
        if (arrange) {
            arrange(command);
        }
        child.start(command);
    }

    pid_t pid() const { return child.pid(); }
    // The exit code once the program has ended within the time; -1000 - signal when a signal
    // ended it.
    std::optional<int> waitExit(int timeoutMs) {
        const std::optional<CChildExit> end = child.waitExit(timeoutMs);
        if (!end) {
            return std::nullopt;
        }
        return end->exited() ? end->code : -1000 - end->signal;
    }
    // The game's window once it is shown and has settled; 0 if it does not come (or the program
    // ended first).
    unsigned long waitForWindow() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
        while (std::chrono::steady_clock::now() < deadline && !waitExit(0)) {
            if (const unsigned long window = findWindowByTitle("Varnel Kodrax"); window != 0) {
                settledWindowGeometry(window);
                return window;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }
    std::string errors() const { return fileText(errorPath); }

private:
    std::string errorPath;
    CChildProcess child;
};

void keys(unsigned long window, const std::string& sequence) {
    runCommand("xdotool key --delay 60 --window " + std::to_string(window) + " " + sequence + " 2>/dev/null");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

// Asks the X server (no window manager here) for a new client size; the game takes it and
// keeps it in memory until the next save.
void resize(unsigned long window, int width, int height) {
    runCommand("xdotool windowsize " + std::to_string(window) + " " + std::to_string(width) + " " +
               std::to_string(height) + " 2>/dev/null");
    for (int i = 0; i < 60 && settledWindowGeometry(window).width != width; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The server has the size now; the game takes it from the event it was sent at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

// Our music is there, so that nothing is said about it.
class ProgramStreamsOnXServer : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(VK_SOURCE_DIR) + "/bgm.mid", directory.file("bgm.mid"));
        ASSERT_TRUE(server.start(false)) << server.reason();
    }
    CXServer server;
    CFaultDirectory directory;
};

struct CDebugCase {
    const char* name;
    std::map<std::string, std::string> environment;
    std::vector<std::string> arguments;
    bool debugOutput;
};

void PrintTo(const CDebugCase& test, std::ostream* out) {
    *out << test.name;
}

class ProgramStreamsDebugChannel : public ProgramStreamsOnXServer,
                                   public ::testing::WithParamInterface<CDebugCase> {};

// A first start and quit: the debug output (the load failure of the missing file, the traces of
// every record set and saved) only with the variable at 1 or --debug, byte for byte as the
// messages are; otherwise standard error stays empty.
TEST_P(ProgramStreamsDebugChannel, SpeaksOnlyWhenAskedFor) {
    const CDebugCase& test = GetParam();
    CProgram game(directory, test.environment, test.arguments);
    const unsigned long window = game.waitForWindow();
    ASSERT_NE(window, 0UL) << game.errors();
    keys(window, "ctrl+q");
    ASSERT_EQ(game.waitExit(ExitTimeoutMs), 0) << game.errors();
    const std::string errors = game.errors();
    if (!test.debugOutput) {
        EXPECT_EQ(errors, "");
    } else {
        EXPECT_EQ(errors.rfind(firstStartLoadFailure, 0), 0U) << errors.substr(0, 2000);
        EXPECT_THAT(errors, HasSubstr("\nsetParam()dig\n"));
        EXPECT_THAT(errors, HasSubstr("save str_data: hi-lines=0/hi-quads=0/st-df=0/"));
    }
    EXPECT_EQ(gameKeysIn(directory.file("hi-score.dat")).size(), gameKeys.size());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ProgramStreamsDebugChannel,
    ::testing::Values(CDebugCase{"Quiet", {}, {}, false},
                      CDebugCase{"VariableOne", {{"VARNEL_KODRAX_DEBUG", "1"}}, {}, true},
                      CDebugCase{"VariableZero", {{"VARNEL_KODRAX_DEBUG", "0"}}, {}, false},
                      CDebugCase{"DebugOption", {}, {"--debug"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Every save fails alike (a folder stands where the file should be): the player is told once,
// in plain words, whatever the number of saves.
TEST_F(ProgramStreamsOnXServer, SaveThatCannotBeWrittenIsToldOnce) {
    std::filesystem::create_directory(directory.file("hi-score.dat"));
    CProgram game(directory, {});
    const unsigned long window = game.waitForWindow();
    ASSERT_NE(window, 0UL) << game.errors();
    keys(window, "a e e");
    keys(window, "ctrl+q");
    ASSERT_EQ(game.waitExit(ExitTimeoutMs), 0) << game.errors();
    EXPECT_EQ(game.errors(), "varnel-kodrax: cannot save hi-score.dat: Is a directory\n");
}

struct CClosedCase {
    const char* name;
    std::vector<int> closed;
};

void PrintTo(const CClosedCase& test, std::ostream* out) {
    *out << test.name;
}

class ProgramStreamsClosed : public ProgramStreamsOnXServer,
                             public ::testing::WithParamInterface<CClosedCase> {};

// Started with some of descriptors 0, 1 and 2 closed (the others on /dev/null) and the debug
// output on, so that it has plenty to write: the game shows its window, plays, saves and quits.
TEST_P(ProgramStreamsClosed, NeitherHangNorLoseASave) {
    const std::vector<int> closed = GetParam().closed;
    CProgram game(directory, {{"VARNEL_KODRAX_DEBUG", "1"}}, {}, [&closed](CChildCommand& command) {
        CChildStream* const streams[] = {&command.input, &command.output, &command.error};
        for (CChildStream* const stream : streams) {
            *stream = CChildStream::nullDevice();
        }
        for (const int descriptor : closed) {
            *streams[descriptor] = CChildStream::closed();
        }
    });
    const unsigned long window = game.waitForWindow();
    ASSERT_NE(window, 0UL) << "no window with closed standard streams";
    keys(window, "a e");
    keys(window, "ctrl+q");
    EXPECT_EQ(game.waitExit(ExitTimeoutMs), 0);
    EXPECT_EQ(gameKeysIn(directory.file("hi-score.dat"))["st-df"], "1");
}

INSTANTIATE_TEST_SUITE_P(Faults, ProgramStreamsClosed,
                         ::testing::Values(CClosedCase{"Error", {STDERR_FILENO}},
                                           CClosedCase{"OutputAndError", {STDOUT_FILENO, STDERR_FILENO}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard error on a pipe whose reader takes one line and goes (as "| head -n 1" does): the
// game goes on, the setting changed afterwards is saved, and the quit ends it normally.
TEST_F(ProgramStreamsOnXServer, StandardErrorWhoseReaderHasGoneEndsNothing) {
    CChildPipe errors;
    ASSERT_TRUE(errors.ok());
    CProgram game(directory, {{"VARNEL_KODRAX_DEBUG", "1"}}, {}, [&errors](CChildCommand& command) {
        command.error = CChildStream::descriptor(errors.writeEnd());
    });
    errors.closeWriteEnd();
    std::string first;
    if (errors.readLine(first, -1)) {
        first += '\n';
    }
    errors.closeReadEnd();
    EXPECT_EQ(first, firstStartLoadFailure);
    const unsigned long window = game.waitForWindow();
    ASSERT_NE(window, 0UL) << "the game ended: " << game.waitExit(0).value_or(0);
    keys(window, "a e");
    keys(window, "ctrl+q");
    EXPECT_EQ(game.waitExit(ExitTimeoutMs), 0);
    EXPECT_EQ(gameKeysIn(directory.file("hi-score.dat"))["st-df"], "1");
}

// A hang-up closes the game in order, as SIGTERM does: the new size, kept only in memory so far,
// is saved and the exit code is 0.
TEST_F(ProgramStreamsOnXServer, HangUpClosesInOrderAndSaves) {
    CProgram game(directory, {});
    const unsigned long window = game.waitForWindow();
    ASSERT_NE(window, 0UL) << game.errors();
    resize(window, 300, 600);
    ASSERT_EQ(::kill(game.pid(), SIGHUP), 0);
    EXPECT_EQ(game.waitExit(ExitTimeoutMs), 0) << game.errors();
    const auto saved = gameKeysIn(directory.file("hi-score.dat"));
    EXPECT_EQ(saved.count("st-cw") ? saved.at("st-cw") + "x" + saved.at("st-ch") : "", "300x600");
    EXPECT_EQ(game.errors(), "");
}

// The X server goes away: the size so far and the best values are saved, and the program ends
// with exit code 1 and one line naming the display.
TEST_F(ProgramStreamsOnXServer, LostConnectionSavesAndEndsWithOneLineNamingTheDisplay) {
    CProgram game(directory, {});
    const unsigned long window = game.waitForWindow();
    ASSERT_NE(window, 0UL) << game.errors();
    resize(window, 300, 600);
    const std::string display = server.display();
    server.stop();
    EXPECT_EQ(game.waitExit(ExitTimeoutMs), 1) << game.errors();
    EXPECT_EQ(game.errors(), "varnel-kodrax: lost the connection to the display \"" + display + "\"\n");
    const auto saved = gameKeysIn(directory.file("hi-score.dat"));
    EXPECT_EQ(saved.size(), gameKeys.size());
    EXPECT_EQ(saved.count("st-cw") ? saved.at("st-cw") + "x" + saved.at("st-ch") : "", "300x600");
}

// Too few file descriptors for the display's connection (as under "ulimit -n 6"): the line
// names that reason, not only the display.
TEST_F(ProgramStreamsOnXServer, TooFewDescriptorsAreNamedAsTheReasonTheDisplayDoesNotOpen) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' check of an object's dynamic type takes a pipe of its own, which cannot be
    // had here: it would stop the program at its first virtual call. The release build runs this.
    GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own";
#endif
    for (const rlim_t descriptors : {rlim_t{5}, rlim_t{6}}) {
        SCOPED_TRACE(descriptors);
        CChildPipe errors;
        ASSERT_TRUE(errors.ok());
        CProgram game(directory, {}, {}, [&errors, descriptors](CChildCommand& command) {
            command.error = CChildStream::descriptor(errors.writeEnd());
            command.beforeExec = [descriptors] {
                const rlimit limit{descriptors, descriptors};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            };
        });
        errors.closeWriteEnd();
        EXPECT_EQ(game.waitExit(ExitTimeoutMs), 255);
        EXPECT_EQ(errors.readAll(), "varnel-kodrax: cannot open the display \"" + server.display() +
                                        "\": Too many open files\n");
    }
    EXPECT_FALSE(std::filesystem::exists(directory.file("hi-score.dat")));
}

// A file size limit of 0 (as "ulimit -f 0" sets): every save fails with the error of the write
// instead of ending the game with SIGXFSZ; the player is told once, no temporary file stays, the
// old file is whole, and the quit ends the program normally.
TEST_F(ProgramStreamsOnXServer, FileSizeLimitFailsTheSaveAndEndsNothing) {
    const std::string saved =
        "hi-lines=5/hi-quads=1/st-df=0/st-ds=0/st-dn=0/st-cw=250/st-ch=500/st-wx=20/st-wy=30/st-fs=0/";
    std::ofstream(directory.file("hi-score.dat")) << saved;
    CChildPipe errors;
    ASSERT_TRUE(errors.ok());
    CProgram game(directory, {}, {}, [&errors](CChildCommand& command) {
        command.error = CChildStream::descriptor(errors.writeEnd());
        command.beforeExec = [] {
            const rlimit limit{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        };
    });
    errors.closeWriteEnd();
    const unsigned long window = game.waitForWindow();
    ASSERT_NE(window, 0UL) << "the game ended: " << game.waitExit(0).value_or(0) << " " << errors.readAll();
    keys(window, "a e");
    keys(window, "ctrl+q");
    EXPECT_EQ(game.waitExit(ExitTimeoutMs), 0);
    EXPECT_EQ(errors.readAll(), "varnel-kodrax: cannot save hi-score.dat: File too large\n");
    EXPECT_EQ(fileText(directory.file("hi-score.dat")), saved);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // The lock of the saves is an empty file, which the limit lets be made.
    EXPECT_EQ(names, (std::vector<std::string>{"bgm.mid", "hi-score.dat", "hi-score.dat.lock", "lsan.supp"}));
}

} // namespace
