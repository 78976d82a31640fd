/*
 * Sends each debug message to the innermost live sink scope, or to the default output when there
 * is none. Scopes form a stack linked through previous, with its top in one process-wide pointer.
 * Sending, installing and removing all take the same lock.
 */
#include "platform/os/DebugOutput.h"

#include "platform/os/DebugSink.h"

#include <utility>

namespace platform {

namespace {

// One lock serialises the sinks, so that messages from different threads never
// interleave and a scope can be swapped while another thread logs.
std::mutex& sinkLock() {
    static std::mutex lock;
    return lock;
}

CDebugSinkScope*& currentScope() {
    static CDebugSinkScope* scope = nullptr;
    return scope;
}

} // namespace

void outputDebugString(std::string_view message) {
    std::lock_guard guard(sinkLock());
    if (CDebugSinkScope* scope = currentScope()) {
        // The lock is not recursive and is still held here, so a sink must not send debug output
        // or create or destroy a scope itself.
        scope->sink(message);
        return;
    }
    writeDefaultDebugOutput(message);
}

CDebugSinkScope::CDebugSinkScope(Sink sink) : sink(std::move(sink)) {
    std::lock_guard guard(sinkLock());
    previous = std::exchange(currentScope(), this);
}

CDebugSinkScope::~CDebugSinkScope() {
    std::lock_guard guard(sinkLock());
    currentScope() = previous;
}

// scope is the last member, so messages arrive only once lock and collected exist, and stop before
// either is destroyed.
CDebugCapture::CDebugCapture()
    : scope([this](std::string_view message) {
          std::lock_guard guard(lock);
          collected.emplace_back(message);
      }) {}

std::vector<std::string> CDebugCapture::messages() const {
    std::lock_guard guard(lock);
    return collected;
}

std::string CDebugCapture::text() const {
    std::lock_guard guard(lock);
    std::string joined;
    for (const std::string& message : collected) {
        joined += message;
    }
    return joined;
}

void CDebugCapture::clear() {
    std::lock_guard guard(lock);
    collected.clear();
}

} // namespace platform
