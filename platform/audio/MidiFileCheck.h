#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// What keeps these bytes from being a whole Standard MIDI File, in a few words ("is empty", "is
// not a MIDI file", "is damaged: ..."), to follow the file's name; empty when they are one: a
// header chunk, then at least as many track chunks as it names, each within the file.
std::string midiFileProblem(std::span<const std::uint8_t> bytes);

// Reads the whole file at path into bytes. Empty when it is a whole Standard MIDI File,
// otherwise why it cannot be played: "cannot read <path>: <reason>" or "<path> is ...".
std::string readMidiFile(const std::string& path, std::vector<std::uint8_t>& bytes);

} // namespace platform
