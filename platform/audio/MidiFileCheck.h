#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// What keeps these bytes from being a whole Standard MIDI File, in a few words ("is empty", "is
// not a MIDI file", "is damaged: ..."), to follow the file's name; empty when they are one: a
// header chunk, then at least as many track chunks as it names, each within the file.
std::string midiFileProblem(std::span<const std::uint8_t> bytes);

} // namespace platform
