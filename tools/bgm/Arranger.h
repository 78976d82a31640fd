#pragma once

#include "tools/bgm/MidiTrack.h"
#include "tools/bgm/Score.h"

#include <vector>

namespace bgm {

// The score as MIDI tracks: a conductor track (title, tempo, metre, key)
// followed by one track per part, each setting up its channel at tick 0.
// Every track ends at the end of the last bar. Throws std::invalid_argument
// when a part of a section does not fill the section exactly.
std::vector<CMidiTrack> arrangeScore(const CScore& score);

} // namespace bgm
