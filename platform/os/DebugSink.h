#pragma once

#include <string_view>

namespace platform {

// Where a debug message goes when no sink scope is installed. Each operating system's backend
// gives its own (standard error on POSIX, the debugger's output on Windows). Called with the
// output lock held, one whole message at a time.
void writeDefaultDebugOutput(std::string_view message);

// Whether the debug switch is on (setDebugOutputEnabled): the default sinks write to standard
// error only then.
bool debugOutputEnabled();

// Whether every byte is 7-bit ASCII, which needs no decoding.
bool isAsciiText(std::string_view bytes);

} // namespace platform
