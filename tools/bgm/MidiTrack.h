#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bgm {

// One event of a track at an absolute tick, as the bytes that follow its
// delta time: a full channel message (status byte included) or a meta event
// (0xFF, type, length, data).
struct CMidiEvent {
    int tick = 0;
    int rank = 0; // orders events of one tick: set-up, then note-offs, then note-ons
    std::vector<std::uint8_t> bytes;
};

// The events of one track of a Standard MIDI File, in any order; the writer
// sorts them. The track's name comes first, its end-of-track last.
class CMidiTrack {
public:
    explicit CMidiTrack(std::string name);

    const std::string& name() const { return trackName; }
    const std::vector<CMidiEvent>& events() const { return trackEvents; }

    // The tick of the end-of-track event; at least the last event's tick.
    int endTick() const { return trackEnd; }
    void extendTo(int tick);

    void addMeta(int tick, std::uint8_t type, const std::vector<std::uint8_t>& data);
    void addTempo(int tick, int microsecondsPerBeat);
    void addProgramChange(int tick, int channel, int program);
    void addControlChange(int tick, int channel, int controller, int value);
    // A note-on at startTick and its note-off at endTick (> startTick).
    void addNote(int channel, int pitch, int velocity, int startTick, int endTick);

private:
    void add(int tick, int rank, std::vector<std::uint8_t> bytes);

    std::string trackName;
    std::vector<CMidiEvent> trackEvents;
    int trackEnd = 0;
};

} // namespace bgm
