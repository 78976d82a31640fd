// The debug output's default sink on Windows: each message goes whole to the debugger through
// OutputDebugStringA, in its own bytes (code page 932 where it has Japanese text). With the
// debug switch on and a standard error to write to, the message goes there too, decoded to UTF-8.
#include "platform/os/DebugOutput.h"
#include "platform/os/DebugSink.h"
#include "platform/os/StandardStreams.h"

#include <windows.h>

namespace platform {

namespace {

constexpr UINT ShiftJisCodePage = 932;

} // namespace

std::string decodeCp932(std::string_view bytes) {
    if (isAsciiText(bytes) || bytes.size() > 0x7FFFFFFF) {
        return std::string(bytes);
    }
    const int size = static_cast<int>(bytes.size());
    // Without MB_ERR_INVALID_CHARS an invalid byte becomes U+FFFD and decoding goes on.
    const int wide = MultiByteToWideChar(ShiftJisCodePage, 0, bytes.data(), size, nullptr, 0);
    if (wide <= 0) {
        return std::string(bytes);
    }
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(ShiftJisCodePage, 0, bytes.data(), size, text.data(), wide);
    const int narrow = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    if (narrow <= 0) {
        return std::string(bytes);
    }
    std::string decoded(static_cast<std::size_t>(narrow), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, decoded.data(), narrow, nullptr, nullptr);
    return decoded;
}

void writeDefaultDebugOutput(std::string_view message) {
    const std::string text(message);
    OutputDebugStringA(text.c_str());
    if (debugOutputEnabled()) {
        writeStandardError(decodeCp932(message));
    }
}

} // namespace platform
