#include "platform/os/FileSystem.h"
#include "platform/os/TemporaryName.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>
#include <utility>

namespace platform {

namespace {

CFileCalls& osCalls() {
    static CFileCalls calls;
    return calls;
}

CFileCalls*& currentCalls() {
    static CFileCalls* calls = &osCalls();
    return calls;
}

CFileCalls& calls() {
    return *currentCalls();
}

constexpr mode_t NewFileMode = 0644; // the umask still applies at open
constexpr mode_t PermissionBits = 07777;
constexpr int CreateAttempts = 100;
constexpr std::chrono::milliseconds LockPollInterval{5};

class CDescriptor {
public:
    explicit CDescriptor(int descriptor) : descriptor(descriptor) {}
    ~CDescriptor() {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;

    int get() const { return descriptor; }
    bool valid() const { return descriptor >= 0; }

private:
    int descriptor;
};

// Like mkstemp, but opened with a mode so that the umask shapes the
// permissions just as for a plain create.
int createUnique(const std::string& target, std::string& createdPath) {
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        std::string candidate = target + "." + temporarySuffix();
        int descriptor =
            calls().open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
        if (descriptor >= 0) {
            createdPath = std::move(candidate);
            return descriptor;
        }
        if (errno != EEXIST && errno != EINTR) {
            return -1;
        }
    }
    return -1;
}

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        long written = calls().write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that a save of path replaces: where path is a symbolic link that leads (through any
// number of links) to a regular file, that file; otherwise path itself, so that a link to
// anything else (to nothing, to a device) is replaced by the file, as it always was.
std::string fileBehindLinks(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return path;
    }
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved || ::stat(resolved.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return path;
    }
    return resolved.get();
}

// Removes what replaces of target left behind when their process died: temporary files of
// target's name, this user's own, last written more than StaleTemporaryAge ago. A replace that
// still writes one holds a lock on it, and such a file is left alone whatever its age.
void removeStaleTemporaryFiles(const std::string& target) {
    const std::string folder = directoryOf(target);
    const std::string name = nameOf(target);
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), &::closedir);
    if (!directory) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(directory.get())) {
        if (!isTemporaryName(entry->d_name, name)) {
            continue;
        }
        const std::string path = folder + "/" + entry->d_name;
        const CDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (file.valid() && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid() && now - status.st_mtime > StaleTemporaryAge.count() &&
            ::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
        }
    }
}

// Makes the rename itself durable. Best effort: the new file is already in
// place, and some file systems do not flush directories at all.
void flushDirectory(const std::string& path) {
    int directory = calls().open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (directory >= 0) {
        calls().fsync(directory);
        calls().close(directory);
    }
}

} // namespace

bool fileReadable(const std::string& path) {
    // Non-blocking, so that a named pipe at path cannot stall the caller. Only a
    // regular file counts: a directory opens for reading on POSIX, and a pipe or
    // a device (a link to /dev/zero) would block a reader or never end.
    CDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    return file.valid() && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode);
}

bool deleteFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool renameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::optional<std::uint64_t> regularFileSize(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

ReadResult readSmallFile(const std::string& path, std::size_t maxBytes, std::string& contents) {
    // Non-blocking for the same reason as fileReadable; the size is taken from the open file, so
    // that the file read is the file measured.
    CDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return ReadResult::Unreadable;
    }
    if (static_cast<std::uint64_t>(status.st_size) > maxBytes) {
        return ReadResult::TooLarge;
    }
    // Read to the end, but never past one byte over the limit: a file that grew since it was
    // measured is caught too.
    const std::size_t measured = static_cast<std::size_t>(status.st_size);
    std::string bytes(measured + 1, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return ReadResult::Unreadable;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
        if (filled == bytes.size() && filled <= maxBytes) {
            bytes.resize(std::min(maxBytes + 1, 2 * filled));
        }
    }
    if (filled > maxBytes) {
        return ReadResult::TooLarge;
    }
    bytes.resize(filled);
    contents = std::move(bytes);
    return ReadResult::Ok;
}

int CFileCalls::open(const char* path, int flags, unsigned mode) {
    return ::open(path, flags, static_cast<mode_t>(mode));
}

long CFileCalls::write(int descriptor, const void* bytes, std::size_t count) {
    return ::write(descriptor, bytes, count);
}

int CFileCalls::fsync(int descriptor) {
    return ::fsync(descriptor);
}

int CFileCalls::close(int descriptor) {
    return ::close(descriptor);
}

int CFileCalls::rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int CFileCalls::unlink(const char* path) {
    return ::unlink(path);
}

CFileCallsScope::CFileCallsScope(CFileCalls& calls) : previous(currentCalls()) {
    currentCalls() = &calls;
}

CFileCallsScope::~CFileCallsScope() {
    currentCalls() = previous;
}

CFileLock::CFileLock(const std::string& path, std::chrono::milliseconds wait) {
    const std::string lockPath = fileBehindLinks(path) + ".lock";
    constexpr int Flags = O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    int descriptor = ::open(lockPath.c_str(), O_RDWR | Flags, NewFileMode);
    if (descriptor < 0) {
        descriptor = ::open(lockPath.c_str(), O_RDONLY | Flags, NewFileMode);
    }
    if (descriptor < 0) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            ::close(descriptor);
            return;
        }
        std::this_thread::sleep_for(LockPollInterval);
    }
    lock = descriptor;
}

CFileLock::~CFileLock() {
    if (lock != -1) {
        ::close(static_cast<int>(lock)); // releases the lock
    }
}

CAtomicReplace::CAtomicReplace(std::string path) : targetPath(std::move(path)) {}

CAtomicReplace::~CAtomicReplace() {
    discard();
}

void CAtomicReplace::discard() {
    if (descriptor >= 0) {
        calls().close(descriptor);
        descriptor = -1;
    }
    if (!temporaryPath.empty()) {
        calls().unlink(temporaryPath.c_str());
        temporaryPath.clear();
    }
}

// Notes the step and its errno, then removes what the save had made so far.
ReplaceResult CAtomicReplace::fail(ReplaceResult step) {
    failureError = errno;
    discard();
    return state = step;
}

ReplaceResult CAtomicReplace::create() {
    if (state != ReplaceResult::Ok || descriptor >= 0) {
        return state;
    }
    // A linked file stays linked: the file behind the links takes the new bytes, in its folder.
    targetPath = fileBehindLinks(targetPath);
    removeStaleTemporaryFiles(targetPath);
    // A plain save would open the file itself for writing. A file that refuses
    // that (read-only, or not even readable) is not replaced behind its back
    // either: the rename would ignore its permissions.
    struct stat target {};
    if (::stat(targetPath.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
        ::faccessat(AT_FDCWD, targetPath.c_str(), W_OK, AT_EACCESS) != 0) {
        return fail(ReplaceResult::CreateFailed);
    }
    descriptor = createUnique(targetPath, temporaryPath);
    if (descriptor < 0) {
        return fail(ReplaceResult::CreateFailed);
    }
    // Held until the file is closed: a later replace sees that this one still writes it.
    ::flock(static_cast<int>(descriptor), LOCK_EX | LOCK_NB);
    // Keep the permissions of the file being replaced; the mode of a new file
    // was already set at open.
    struct stat existing {};
    if (::stat(targetPath.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        ::fchmod(descriptor, existing.st_mode & PermissionBits);
    }
    return ReplaceResult::Ok;
}

ReplaceResult CAtomicReplace::write(std::string_view bytes) {
    if (state != ReplaceResult::Ok) {
        return state;
    }
    if (descriptor < 0) {
        errno = EBADF;
        return fail(ReplaceResult::WriteFailed);
    }
    if (!writeAll(descriptor, bytes)) {
        return fail(ReplaceResult::WriteFailed);
    }
    return ReplaceResult::Ok;
}

ReplaceResult CAtomicReplace::commit() {
    if (state != ReplaceResult::Ok) {
        return state;
    }
    if (descriptor < 0) {
        errno = EBADF;
        return fail(ReplaceResult::FlushFailed);
    }
    // A close can be the first place a delayed write error shows.
    const bool synced = calls().fsync(descriptor) == 0;
    const int syncError = errno;
    const bool closed = calls().close(descriptor) == 0;
    descriptor = -1;
    if (!synced || !closed) {
        if (!synced) {
            errno = syncError;
        }
        return fail(ReplaceResult::FlushFailed);
    }
    if (calls().rename(temporaryPath.c_str(), targetPath.c_str()) != 0) {
        return fail(ReplaceResult::RenameFailed);
    }
    temporaryPath.clear();
    flushDirectory(targetPath);
    return ReplaceResult::Ok;
}

} // namespace platform
