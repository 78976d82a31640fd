#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// File helpers over the OS: the few operations the layers above need and that
// the standard library does not do safely on its own.
namespace platform {

// True if path names a file (not a directory) that can be opened for reading;
// it is closed again at once.
bool fileReadable(const std::string& path);

// Removes the file. True on success, false if it is missing or cannot be removed.
bool deleteFile(const std::string& path);

// Gives the file at from the name to, replacing what stood there. True on success.
bool renameFile(const std::string& from, const std::string& to);

// The size of the regular file at path; nothing when path names no regular file.
std::optional<std::uint64_t> regularFileSize(const std::string& path);

enum class ReadResult {
    Ok,
    Unreadable, // no regular file that can be opened for reading
    TooLarge,   // more than the bytes allowed; nothing is kept of it
};

// Reads the whole regular file at path into contents, if it holds at most maxBytes. At most
// maxBytes + 1 bytes are ever read, so time and memory stay bounded whatever the file is.
ReadResult readSmallFile(const std::string& path, std::size_t maxBytes, std::string& contents);

// The step at which replaceFileAtomically stopped.
enum class ReplaceResult {
    Ok,
    CreateFailed, // no temporary file could be made next to the target
    WriteFailed,  // the bytes could not all be written
    FlushFailed,  // the bytes could not be made durable
    RenameFailed, // the temporary file could not take the target's place
};

// Replaces the file at a path so that at every moment the path holds either
// the old file or the whole new one, even if the process dies or the disk
// fills up on the way. The bytes go to a new file "<path>.XXXXXX" in the same
// directory, which is flushed and then renamed over the target. On a failure,
// or if the object goes away before commit, the temporary file is removed and
// the old file is left as it was.
// A new file gets the permissions a plain create would give (0644 under the
// umask); a file that exists keeps its permission bits. A symbolic link at the
// path that leads to a regular file stays: that file is replaced in its own
// directory. A link to anything else (to nothing, to a device) is itself
// replaced by the file.
// A file that its permissions keep from being written is not replaced: create
// fails, as opening it for writing would.
// A process killed between create and commit leaves its temporary file behind;
// create removes those of the same target that were last written more than
// StaleTemporaryAge ago and that no replace has open any more.
// The steps are separate so that a caller can report between them; each
// returns Ok or the step that failed, and after a failure the rest do nothing.
class CAtomicReplace {
public:
    explicit CAtomicReplace(std::string path);
    ~CAtomicReplace();
    CAtomicReplace(const CAtomicReplace&) = delete;
    CAtomicReplace& operator=(const CAtomicReplace&) = delete;

    ReplaceResult create();
    ReplaceResult write(std::string_view bytes);
    // Flushes the new file and renames it over the target.
    ReplaceResult commit();
    // The errno of the step that failed; 0 while none has.
    int error() const { return failureError; }

private:
    void discard();
    ReplaceResult fail(ReplaceResult step);

    std::string targetPath;
    std::string temporaryPath;
    std::intptr_t descriptor = -1; // the open temporary file: a descriptor or a handle; -1 for none
    ReplaceResult state = ReplaceResult::Ok;
    int failureError = 0;
};

// How old a temporary file of a replace must be before a later replace removes it: no save
// takes nearly that long, so its process is gone.
inline constexpr std::chrono::seconds StaleTemporaryAge{60};

// True if name is the name of a temporary file of a replace of the file named target: the
// target's name, a dot and six letters or digits.
bool isTemporaryName(std::string_view name, std::string_view target);

// An advisory lock, among all processes that take it, on the saves of the file at path: a
// save that reads the file, merges and replaces it holds the lock throughout, so that no other
// save lands in between. It is held on "<file>.lock" beside the file (beside the file that links
// lead to), which is made once and stays. The constructor waits up to wait for the lock; a lock
// that cannot be had (still held by a stopped process, or a folder where no lock file can be
// made) is not held, and the caller goes on without it.
class CFileLock {
public:
    CFileLock(const std::string& path, std::chrono::milliseconds wait);
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    bool held() const { return lock != -1; }

private:
    std::intptr_t lock = -1; // the open lock file: a descriptor or a handle; -1 for none
};

// The system calls CAtomicReplace makes. The default forwards to the OS; a test puts its own
// in place through CFileCallsScope to see the calls and their order.
class CFileCalls {
public:
    virtual ~CFileCalls() = default;
    virtual int open(const char* path, int flags, unsigned mode);
    virtual long write(int descriptor, const void* bytes, std::size_t count);
    virtual int fsync(int descriptor);
    virtual int close(int descriptor);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
};

// Routes the calls of CAtomicReplace to calls for the lifetime of the object; scopes nest.
// Only for the one thread that saves.
class CFileCallsScope {
public:
    explicit CFileCallsScope(CFileCalls& calls);
    ~CFileCallsScope();
    CFileCallsScope(const CFileCallsScope&) = delete;
    CFileCallsScope& operator=(const CFileCallsScope&) = delete;

private:
    CFileCalls* previous;
};

// All steps of CAtomicReplace at once.
ReplaceResult replaceFileAtomically(const std::string& path, std::string_view contents);

} // namespace platform
