#pragma once

#include <cstdint>
#include <vector>

namespace bgm {

// The bytes of bgm.mid: the game's score, arranged and written as a
// Standard MIDI File.
std::vector<std::uint8_t> makeBgmFile();

} // namespace bgm
