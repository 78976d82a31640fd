#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The debug output: diagnostics of every layer go here, one whole message per
// call. Messages are byte strings; their Japanese parts are Shift_JIS (code
// page 932). The default sink is for a developer: it is off unless switched
// on, and then writes each message to standard error in one write, decoded to
// UTF-8 so that a terminal shows the Japanese text. A sink scope (tests)
// receives every message whether the default sink is on or off.
namespace platform {

// Sends one whole message to the current sink. Safe to call from any thread.
void outputDebugString(std::string_view message);

// Switches the default sink on or off; it starts off.
void setDebugOutputEnabled(bool enabled);

// Decodes code page 932 bytes to UTF-8. ASCII passes unchanged; a byte or pair
// that does not decode becomes U+FFFD and decoding goes on after it.
std::string decodeCp932(std::string_view bytes);

// Routes the debug output to another sink for the lifetime of the object and
// restores the previous one afterwards. Scopes nest; destroy them in reverse
// order of creation. The sink receives the raw bytes of each message and is
// called with the output lock held, one message at a time.
class CDebugSinkScope {
public:
    using Sink = std::function<void(std::string_view)>;

    explicit CDebugSinkScope(Sink sink);
    ~CDebugSinkScope();
    CDebugSinkScope(const CDebugSinkScope&) = delete;
    CDebugSinkScope& operator=(const CDebugSinkScope&) = delete;

private:
    Sink sink;
    CDebugSinkScope* previous;

    friend void outputDebugString(std::string_view message);
};

// Collects every message sent while it lives, raw bytes, one entry per call.
class CDebugCapture {
public:
    CDebugCapture();

    std::vector<std::string> messages() const;
    // All messages joined, for checks that do not care where one call ends.
    std::string text() const;
    void clear();

private:
    mutable std::mutex lock;
    std::vector<std::string> collected;
    CDebugSinkScope scope;
};

} // namespace platform
