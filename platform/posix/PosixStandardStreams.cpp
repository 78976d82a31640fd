/*
 * Keeps the three standard descriptors occupied, sets two signals to be ignored, and writes text
 * to standard error under one lock. The writer recognises a vanished reader by EPIPE, which it
 * sees only if SIGPIPE does not end the process first, so ignoreBrokenPipes has to run before it.
 * From that first EPIPE on, descriptor 2 is pointed at /dev/null where that opens, and later calls
 * return at once.
 */
#include "platform/os/StandardStreams.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <mutex>

namespace platform {

namespace {

constexpr const char* NullDevice = "/dev/null";

std::mutex& standardErrorLock() {
    static std::mutex lock;
    return lock;
}

// errno counts only after fcntl has failed; a failure other than EBADF still means the number is
// taken.
bool isOpen(int descriptor) {
    return ::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF;
}

// Puts /dev/null in place of standard error in one step, so that the number stays taken.
void silenceStandardError() {
    const int devNull = ::open(NullDevice, O_WRONLY | O_CLOEXEC);
    if (devNull < 0) {
        return;
    }
    // If descriptor 2 was closed, open can return 2 itself, and closing it here would free the
    // number again.
    if (devNull != STDERR_FILENO) {
        ::dup2(devNull, STDERR_FILENO);
        ::close(devNull);
    }
}

} // namespace

void reopenClosedStandardStreams() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (isOpen(descriptor)) {
            continue;
        }
        // open returns the lowest free number, which is this one: the lower ones are open.
        const int opened = ::open(NullDevice, descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != descriptor) {
            ::dup2(opened, descriptor);
            ::close(opened);
        }
    }
}

namespace {
void ignoreSignal(int signal) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(signal, &ignore, nullptr);
}
} // namespace

void ignoreBrokenPipes() {
    ignoreSignal(SIGPIPE);
}

void ignoreFileSizeLimitSignal() {
    ignoreSignal(SIGXFSZ);
}

void writeStandardError(std::string_view text) {
    std::lock_guard guard(standardErrorLock());
    static bool readerGone = false;
    if (readerGone) {
        return;
    }
    while (!text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EPIPE) {
                readerGone = true;
                silenceStandardError();
            }
            return;
        }
        // write may take only part of the text: with 4 of 10 bytes written, the loop goes on with
        // the last 6.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace platform
