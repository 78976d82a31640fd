// The debug output's default sink on a POSIX system: standard error while the debug switch is on,
// with code page 932 decoded to UTF-8 through iconv.
#include "platform/os/DebugOutput.h"
#include "platform/os/DebugSink.h"
#include "platform/os/StandardStreams.h"

#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

class CIconv {
public:
    CIconv() : descriptor(iconv_open("UTF-8", "CP932")) {}
    ~CIconv() {
        if (valid()) {
            iconv_close(descriptor);
        }
    }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;

    bool valid() const { return descriptor != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return descriptor; }

private:
    iconv_t descriptor;
};

} // namespace

std::string decodeCp932(std::string_view bytes) {
    if (isAsciiText(bytes)) {
        return std::string(bytes);
    }
    CIconv converter;
    if (!converter.valid()) {
        // Without the converter the bytes go out as they are, rather than not at all.
        return std::string(bytes);
    }

    std::string decoded;
    decoded.reserve(bytes.size() * 3 / 2);
    char* input = const_cast<char*>(bytes.data());
    std::size_t inputLeft = bytes.size();
    char buffer[4096];
    while (inputLeft > 0) {
        char* output = buffer;
        std::size_t outputLeft = sizeof buffer;
        std::size_t result = iconv(converter.get(), &input, &inputLeft, &output, &outputLeft);
        decoded.append(buffer, static_cast<std::size_t>(output - buffer));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // An invalid or truncated sequence: replace its first byte and go on
            // with the next, so one bad byte never costs the rest of the message.
            decoded += ReplacementCharacter;
            ++input;
            --inputLeft;
            iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return decoded;
}

// Standard error, with the debug switch on only.
void writeDefaultDebugOutput(std::string_view message) {
    if (!debugOutputEnabled()) {
        return;
    }
    if (isAsciiText(message)) {
        writeStandardError(message);
    } else {
        writeStandardError(decodeCp932(message));
    }
}

} // namespace platform
