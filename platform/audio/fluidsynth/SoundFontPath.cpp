/*
 * Lists the default soundfont locations and probes candidates on disk in order, stopping at the
 * first usable one.
 */
#include "platform/audio/fluidsynth/SoundFontPath.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

std::vector<std::string> defaultSoundFontPaths() {
    return {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/soundfonts/default.sf2",
    };
}

std::string findSoundFont(const std::vector<std::string>& candidates) {
    for (const std::string& path : candidates) {
        // With an error code, a path that cannot be examined is skipped instead of throwing.
        std::error_code error;
        // is_regular_file follows the alternatives' symbolic links.
        if (!std::filesystem::is_regular_file(path, error)) {
            continue;
        }
        // Opening the file tests read permission, which its type does not show.
        if (std::ifstream(path, std::ios::binary).is_open()) {
            return path;
        }
    }
    return {};
}

} // namespace platform
