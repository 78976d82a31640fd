#pragma once

#include <string>
#include <string_view>

// The program version text, one for the whole process; empty until it is set. The debug
// overlay's last information line shows it.
void setProgramVersion(std::string_view text);
const std::string& programVersion();

// The project's version number ("1.0.6"), as the build gives it; --version and the program
// version text show it.
const char* projectVersion();
