#pragma once

#include <string>
#include <vector>

namespace platform {

// Where the General MIDI soundfont is installed, in order of preference.
std::vector<std::string> defaultSoundFontPaths();

// The first of the candidates that is a readable file, or "" when none is.
std::string findSoundFont(const std::vector<std::string>& candidates);

} // namespace platform
