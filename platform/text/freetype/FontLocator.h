#pragma once

#include <optional>
#include <string>

namespace platform {

// An installed font file that serves a requested face.
struct FontFile {
    std::string path;
    int index = 0;      // face index inside the file
    std::string family; // the family that was found, e.g. "Liberation Serif"
};

// Finds the installed font file for a face name, weight and slant through the system's font
// configuration. The face is accepted only when the family found is the one asked for or one
// that the configuration names as its same-metric stand-in ("Times New Roman" is served by
// Liberation Serif where that is installed); a generic fallback face is not accepted, so an
// unknown name finds nothing. Answers are kept for the life of the process.
std::optional<FontFile> locateFont(const std::string& faceName, int weight, bool italic);

} // namespace platform
