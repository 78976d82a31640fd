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

// The largest MIDI file that is read: a real song takes far less, and anything larger would only
// cost memory (the synthesiser keeps several times a song's size while it plays).
inline constexpr std::size_t MaxMidiFileBytes = std::size_t{4} << 20;

// Reads the whole file at path into bytes, once for the check and for the player. Only a
// regular file of at most MaxMidiFileBytes is read, opened without blocking and never more than
// one byte past that bound. Empty when it is a whole Standard MIDI File, otherwise why it cannot
// be played: "cannot read <path>: <reason>" or "<path> is ..."; bytes are then empty.
std::string readMidiFile(const std::string& path, std::vector<std::uint8_t>& bytes);

} // namespace platform
