// The parts of the file helpers that every system shares; the operations themselves are the
// system backend's (posix/, win32/).
#include "platform/os/FileSystem.h"
#include "platform/os/TemporaryName.h"

#include <random>

namespace platform {

std::string temporarySuffix() {
    static constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string suffix(6, ' ');
    for (char& c : suffix)
        c = alphabet[pick(generator)];
    return suffix;
}

ReplaceResult replaceFileAtomically(const std::string& path, std::string_view contents) {
    CAtomicReplace replace(path);
    ReplaceResult result = replace.create();
    if (result == ReplaceResult::Ok)
        result = replace.write(contents);
    if (result == ReplaceResult::Ok)
        result = replace.commit();
    return result;
}

} // namespace platform
