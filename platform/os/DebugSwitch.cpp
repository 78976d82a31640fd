// The debug switch and the text test that the systems' default sinks use: kept apart from the
// sink routing (DebugOutput.cpp), which calls those sinks, so that they need nothing above them.
#include "platform/os/DebugOutput.h"
#include "platform/os/DebugSink.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

std::atomic<bool>& defaultSinkEnabled() {
    static std::atomic<bool> enabled{false};
    return enabled;
}

} // namespace

void setDebugOutputEnabled(bool enabled) {
    defaultSinkEnabled().store(enabled);
}

bool debugOutputEnabled() {
    return defaultSinkEnabled().load();
}

bool isAsciiText(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace platform
