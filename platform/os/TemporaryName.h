#pragma once

#include <string>

namespace platform {

// Six random letters and digits for the name of a temporary file next to the one it replaces.
std::string temporarySuffix();

} // namespace platform
