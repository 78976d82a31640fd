#pragma once

#include <string_view>

namespace platform {

// Writes one line for the player to standard error, "varnel-kodrax: " and the text, in one write.
// Unlike the debug output this is meant to be read: a thing the player should know and can mend.
void writeErrorLine(std::string_view text);

} // namespace platform
