// The file operations over the Windows API. The replace writes an exclusive temporary file
// next to the target, flushes it and moves it over the target with MoveFileEx (replace
// existing, write through), so the path holds the old file or the whole new one. A target
// that another program holds for a moment is waited for, briefly.
#include "platform/os/FileSystem.h"
#include "platform/os/TemporaryName.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

namespace platform {

namespace {

constexpr int CreateAttempts = 100;
constexpr std::chrono::milliseconds LockPollInterval{5};
// File times count 100-nanosecond steps.
constexpr ULONGLONG FileTimeStepsPerSecond = 10'000'000;
// A virus scanner or an indexer opens a new file for a moment without sharing it, and the move
// over it is refused as a sharing violation or (a target open without delete sharing) as
// access denied. Both are tried again for up to about a second before the move counts as
// failed: by then the folder is known to be writable (the temporary file was made in it) and a
// read-only target was refused before.
constexpr int MoveAttempts = 20;
constexpr DWORD MoveRetryMs = 50;

HANDLE handleOf(std::intptr_t value) {
    return reinterpret_cast<HANDLE>(value);
}

std::intptr_t valueOf(HANDLE handle) {
    return reinterpret_cast<std::intptr_t>(handle);
}

// A new file no one else may open while it is being written.
HANDLE createUnique(const std::string& target, std::string& createdPath) {
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        std::string candidate = target + "." + temporarySuffix();
        HANDLE file = CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            createdPath = std::move(candidate);
            return file;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            return INVALID_HANDLE_VALUE;
        }
    }
    return INVALID_HANDLE_VALUE;
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (WriteFile(file, bytes.data(), chunk, &written, nullptr) == 0 || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// MoveFileEx over an existing file, again while the target is held. On failure GetLastError
// says why.
bool moveOver(const std::string& from, const std::string& to) {
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
            return true;
        }
        const DWORD error = GetLastError();
        const bool held =
            error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
        if (!held || attempt == MoveAttempts) {
            return false;
        }
        Sleep(MoveRetryMs);
        SetLastError(error);
    }
}

// The errno that stands closest to the system's last error, for the reason told to the player.
int errnoOfLastError() {
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

// Opened for reading by others too, as the standard library would.
HANDLE openForReading(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

ULONGLONG stepsOf(const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Removes what replaces of target left behind when their process died: temporary files of
// target's name last written more than StaleTemporaryAge ago. A replace that still writes one
// has it open without sharing, so that its deletion fails and it stays, whatever its age.
void removeStaleTemporaryFiles(const std::string& target) {
    const std::size_t slash = target.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = target.substr(folder.size());
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((target + ".??????").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG staleBefore = stepsOf(now) - StaleTemporaryAge.count() * FileTimeStepsPerSecond;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            isTemporaryName(found.cFileName, name) && stepsOf(found.ftLastWriteTime) < staleBefore) {
            DeleteFileA((folder + found.cFileName).c_str());
        }
    } while (FindNextFileA(search, &found) != 0);
    FindClose(search);
}

} // namespace

// The lock is a byte range of the lock file, locked exclusively; the file is shared, so that
// every copy can open it.
CFileLock::CFileLock(const std::string& path, std::chrono::milliseconds wait) {
    HANDLE file = CreateFileA((path + ".lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    OVERLAPPED whole{};
    while (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole) == 0) {
        if (GetLastError() != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= deadline) {
            CloseHandle(file);
            return;
        }
        std::this_thread::sleep_for(LockPollInterval);
    }
    lock = valueOf(file);
}

CFileLock::~CFileLock() {
    if (lock != -1) {
        OVERLAPPED whole{};
        UnlockFileEx(handleOf(lock), 0, 1, 0, &whole);
        CloseHandle(handleOf(lock));
    }
}

bool fileReadable(const std::string& path) {
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    // Only a file on disk counts, not a device or a pipe.
    const bool regular = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return regular && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool deleteFile(const std::string& path) {
    return DeleteFileA(path.c_str()) != 0;
}

bool renameFile(const std::string& from, const std::string& to) {
    return moveOver(from, to);
}

std::optional<std::uint64_t> regularFileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) == 0 ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

ReadResult readSmallFile(const std::string& path, std::size_t maxBytes, std::string& contents) {
    HANDLE file = openForReading(path);
    if (file == INVALID_HANDLE_VALUE) {
        return ReadResult::Unreadable;
    }
    LARGE_INTEGER size{};
    ReadResult result = ReadResult::Ok;
    if (GetFileType(file) != FILE_TYPE_DISK || GetFileSizeEx(file, &size) == 0) {
        result = ReadResult::Unreadable;
    } else if (static_cast<std::uint64_t>(size.QuadPart) > maxBytes) {
        result = ReadResult::TooLarge;
    } else {
        // Never past one byte over the limit: a file that grew since it was measured is caught too.
        std::string bytes(maxBytes + 1, '\0');
        std::size_t filled = 0;
        DWORD got = 0;
        while (filled < bytes.size() &&
               ReadFile(file, bytes.data() + filled,
                        static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 1u << 30)), &got,
                        nullptr) != 0 &&
               got > 0) {
            filled += got;
        }
        if (filled > maxBytes) {
            result = ReadResult::TooLarge;
        } else {
            bytes.resize(filled);
            contents = std::move(bytes);
        }
    }
    CloseHandle(file);
    return result;
}

CAtomicReplace::CAtomicReplace(std::string path) : targetPath(std::move(path)) {}

CAtomicReplace::~CAtomicReplace() {
    discard();
}

// Notes the step and the reason, then removes what the save had made so far.
ReplaceResult CAtomicReplace::fail(ReplaceResult step) {
    failureError = errnoOfLastError();
    discard();
    return state = step;
}

void CAtomicReplace::discard() {
    if (descriptor != -1) {
        CloseHandle(handleOf(descriptor));
        descriptor = -1;
    }
    if (!temporaryPath.empty()) {
        DeleteFileA(temporaryPath.c_str());
        temporaryPath.clear();
    }
}

ReplaceResult CAtomicReplace::create() {
    if (state != ReplaceResult::Ok || descriptor != -1) {
        return state;
    }
    // A read-only file is not replaced behind its back: the move would ignore the attribute.
    const DWORD attributes = GetFileAttributesA(targetPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return fail(ReplaceResult::CreateFailed);
    }
    removeStaleTemporaryFiles(targetPath);
    HANDLE file = createUnique(targetPath, temporaryPath);
    if (file == INVALID_HANDLE_VALUE) {
        return fail(ReplaceResult::CreateFailed);
    }
    descriptor = valueOf(file);
    return ReplaceResult::Ok;
}

ReplaceResult CAtomicReplace::write(std::string_view bytes) {
    if (state != ReplaceResult::Ok) {
        return state;
    }
    if (descriptor == -1 || !writeAll(handleOf(descriptor), bytes)) {
        return fail(ReplaceResult::WriteFailed);
    }
    return ReplaceResult::Ok;
}

ReplaceResult CAtomicReplace::commit() {
    if (state != ReplaceResult::Ok) {
        return state;
    }
    if (descriptor == -1) {
        return fail(ReplaceResult::FlushFailed);
    }
    bool flushed = FlushFileBuffers(handleOf(descriptor)) != 0;
    flushed = CloseHandle(handleOf(descriptor)) != 0 && flushed;
    descriptor = -1;
    if (!flushed) {
        return fail(ReplaceResult::FlushFailed);
    }
    if (!moveOver(temporaryPath, targetPath)) {
        return fail(ReplaceResult::RenameFailed);
    }
    temporaryPath.clear();
    return ReplaceResult::Ok;
}

} // namespace platform
