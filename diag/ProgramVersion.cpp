/*
 * Holds the settable version text in a function-local static, built on first use, beside the
 * version fixed at build time.
 */
#include "diag/ProgramVersion.h"

namespace {

std::string& versionText() {
    static std::string text;
    return text;
}

} // namespace

void setProgramVersion(std::string_view text) {
    versionText().assign(text);
}

const std::string& programVersion() {
    return versionText();
}

const char* projectVersion() {
    return VK_VERSION;
}
