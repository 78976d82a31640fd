/*
 * Builds the complete line first, then writes it to standard error, going round again just for the
 * bytes a short write left over.
 */
#include "platform/ErrorLine.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace platform {

void writeErrorLine(std::string_view text) {
    std::string line = "varnel-kodrax: ";
    line.append(text).push_back('\n');
    std::string_view rest = line;
    while (!rest.empty()) {
        ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return; // nobody to tell
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace platform
