#include "platform/os/FileSystem.h"
#include "platform/os/TemporaryName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace platform {

namespace {

constexpr mode_t newFileMode = 0644; // the umask still applies at open
constexpr mode_t permissionBits = 07777;
constexpr int createAttempts = 100;

class CDescriptor {
public:
    explicit CDescriptor(int descriptor) : descriptor(descriptor) {}
    ~CDescriptor()
    {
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
int createUnique(const std::string& target, std::string& createdPath)
{
    for (int attempt = 0; attempt < createAttempts; ++attempt) {
        std::string candidate = target + "." + temporarySuffix();
        int descriptor =
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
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

bool writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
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

std::string directoryOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// Makes the rename itself durable. Best effort: the new file is already in
// place, and some file systems do not flush directories at all.
void flushDirectory(const std::string& path)
{
    CDescriptor directory(::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) {
        ::fsync(directory.get());
    }
}

} // namespace

bool fileReadable(const std::string& path)
{
    // Non-blocking, so that a named pipe at path cannot stall the caller. Only a
    // regular file counts: a directory opens for reading on POSIX, and a pipe or
    // a device (a link to /dev/zero) would block a reader or never end.
    CDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    return file.valid() && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode);
}

bool deleteFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

CAtomicReplace::CAtomicReplace(std::string path) : targetPath(std::move(path)) {}

CAtomicReplace::~CAtomicReplace()
{
    discard();
}

void CAtomicReplace::discard()
{
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
    if (!temporaryPath.empty()) {
        ::unlink(temporaryPath.c_str());
        temporaryPath.clear();
    }
}

ReplaceResult CAtomicReplace::create()
{
    if (state != ReplaceResult::Ok || descriptor >= 0) {
        return state;
    }
    // A plain save would open the file itself for writing. A file that refuses
    // that (read-only, or not even readable) is not replaced behind its back
    // either: the rename would ignore its permissions.
    struct stat target {};
    if (::stat(targetPath.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
        ::faccessat(AT_FDCWD, targetPath.c_str(), W_OK, AT_EACCESS) != 0) {
        return state = ReplaceResult::CreateFailed;
    }
    descriptor = createUnique(targetPath, temporaryPath);
    if (descriptor < 0) {
        return state = ReplaceResult::CreateFailed;
    }
    // Keep the permissions of the file being replaced; the mode of a new file
    // was already set at open.
    struct stat existing {};
    if (::stat(targetPath.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        ::fchmod(descriptor, existing.st_mode & permissionBits);
    }
    return ReplaceResult::Ok;
}

ReplaceResult CAtomicReplace::write(std::string_view bytes)
{
    if (state != ReplaceResult::Ok) {
        return state;
    }
    if (descriptor < 0 || !writeAll(descriptor, bytes)) {
        discard();
        return state = ReplaceResult::WriteFailed;
    }
    return ReplaceResult::Ok;
}

ReplaceResult CAtomicReplace::commit()
{
    if (state != ReplaceResult::Ok) {
        return state;
    }
    if (descriptor < 0) {
        return state = ReplaceResult::FlushFailed;
    }
    // A close can be the first place a delayed write error shows.
    bool flushed = ::fsync(descriptor) == 0;
    flushed = ::close(descriptor) == 0 && flushed;
    descriptor = -1;
    if (!flushed) {
        discard();
        return state = ReplaceResult::FlushFailed;
    }
    if (::rename(temporaryPath.c_str(), targetPath.c_str()) != 0) {
        discard();
        return state = ReplaceResult::RenameFailed;
    }
    temporaryPath.clear();
    flushDirectory(targetPath);
    return ReplaceResult::Ok;
}

} // namespace platform
