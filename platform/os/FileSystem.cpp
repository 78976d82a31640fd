// The parts of the file helpers that every system shares; the operations themselves are the
// system backend's (posix/, win32/), and the temporary names are in TemporaryName.cpp.
#include "platform/os/FileSystem.h"

namespace platform {

ReplaceResult replaceFileAtomically(const std::string& path, std::string_view contents) {
    CAtomicReplace replace(path);
    ReplaceResult result = replace.create();
    if (result == ReplaceResult::Ok) {
        result = replace.write(contents);
    }
    if (result == ReplaceResult::Ok) {
        result = replace.commit();
    }
    return result;
}

} // namespace platform
