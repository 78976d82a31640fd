/*
 * Runs the game as a child process in a scratch directory and reads back the files it leaves
 * there. The directory is set up in the constructor, start() passes it on as working directory and
 * through the environment, and file() serves both the parameter file and the captured output.
 */
#include "GameProcess.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The leak checker of sanitizer builds is told to ignore libdbus's read
// buffer of the session bus, which SDL gives back only at its full shutdown.
// The release binary carries no suppressions of its own; they come from here.
constexpr const char* LeakSuppressions = "leak:libdbus-1.so\n";

} // namespace

CGameProcess::CGameProcess() {
    // A writable array, because mkdtemp replaces the X characters in place. If it fails, dir stays
    // empty and start() refuses to run.
    char name[] = "/tmp/vk-e2e-XXXXXX";
    if (mkdtemp(name) != nullptr) {
        dir = name;
        ownsDirectory = true;
        std::filesystem::copy_file(VK_BGM_PATH, dir + "/bgm.mid");
        std::ofstream(dir + "/lsan.supp") << LeakSuppressions;
    }
}

// Does not own the directory, so the object that created it must outlive this run.
CGameProcess::CGameProcess(const std::string& directory) : dir(directory) {}

CGameProcess::~CGameProcess() {
    // Comes before the removal, so that the game is not still writing files into the directory.
    // The error_code overload keeps a failed removal from throwing out of the destructor.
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
    CChildCommand command;
    command.arguments = {VK_GAME_PATH};
    command.directory = dir;
    // The debug output goes to stderr.txt, to be shown when a test fails.
    command.environment = {{"VARNEL_KODRAX_DEBUG", "1"},
                           {"SDL_AUDIODRIVER", "disk"},
                           {"SDL_DISKAUDIOFILE", dir + "/audio.raw"},
                           {"LSAN_OPTIONS", "suppressions=" + dir + "/lsan.supp"}};
    command.output = CChildStream::file("stdout.txt", true);
    command.error = CChildStream::file("stderr.txt", true);
    command.deathSignal = SIGKILL;
    return process.start(command);
}

std::optional<int> CGameProcess::waitExit(int timeoutMs) {
    const std::optional<CChildExit> end = process.waitExit(timeoutMs);
    if (!end) {
        return std::nullopt;
    }
    // Exit codes end at 255, so adding 1000 keeps signals apart from them: an end by signal 11
    // gives 1011.
    return end->exited() ? end->code : 1000 + end->signal;
}

bool CGameProcess::running() {
    return process.running();
}

void CGameProcess::kill() {
    process.kill();
}

std::optional<std::string> CGameProcess::file(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string CGameProcess::debugOutput() const {
    // The error output comes first, so it is what remains when a caller prints just the beginning.
    return file("stderr.txt").value_or("") + file("stdout.txt").value_or("");
}

std::vector<std::pair<std::string, std::string>> parameterRecords(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> records;
    std::size_t from = 0;
    // Text after the last slash is dropped as an incomplete record: "a=1/b=2" gives just {"a",
    // "1"}.
    for (std::size_t slash; (slash = text.find('/', from)) != std::string::npos; from = slash + 1) {
        const std::string record = text.substr(from, slash - from);
        const std::size_t equals = record.find('=');
        // Splits at the first equals sign, so a value may contain more of them. A record without
        // one becomes a key with an empty value, since substr up to npos takes it whole.
        records.emplace_back(record.substr(0, equals),
                             equals == std::string::npos ? std::string() : record.substr(equals + 1));
    }
    return records;
}
