// The standard streams on Windows. A GUI program may have no standard error at all; the game
// then writes nowhere. Closed descriptors and broken pipes need nothing done: no handle is
// reused for the display, and a write to a pipe whose reader has gone only fails.
#include "platform/os/StandardStreams.h"

#include <windows.h>

#include <mutex>

namespace platform {

void reopenClosedStandardStreams() {}

void ignoreBrokenPipes() {}

void ignoreFileSizeLimitSignal() {}

void writeStandardError(std::string_view text) {
    static std::mutex lock;
    std::lock_guard guard(lock);
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) {
        return;
    }
    while (!text.empty()) {
        DWORD written = 0;
        const DWORD count = text.size() > 0x10000 ? 0x10000 : static_cast<DWORD>(text.size());
        if (WriteFile(error, text.data(), count, &written, nullptr) == 0 || written == 0) {
            return;
        }
        text.remove_prefix(written);
    }
}

} // namespace platform
