#pragma once

#include "tools/bgm/MidiTrack.h"

#include <cstdint>
#include <vector>

namespace bgm {

// A format 1 Standard MIDI File of the tracks, in their order, with the given
// ticks per quarter note. Each track's events are written in tick order
// (set-up before note-offs before note-ons on one tick, otherwise in the
// order added), with running status for consecutive channel messages of one
// status; a meta event ends running status. Each track closes with an
// end-of-track meta event at its endTick().
std::vector<std::uint8_t> writeStandardMidiFile(const std::vector<CMidiTrack>& tracks, int ticksPerBeat);

} // namespace bgm
