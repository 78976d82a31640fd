/*
 * Encodes track events as raw MIDI bytes, checking ranges on the way. Every adder ends in add,
 * which stores the event with its tick and rank and moves the track's end along. Events stay in
 * the order they were added; tick and rank let them be sorted later.
 */
#include "tools/bgm/MidiTrack.h"

#include <algorithm>
#include <stdexcept>

namespace bgm {

namespace {

// Note-offs rank before note-ons so that a pitch repeated at the same tick is not cut off by the
// end of its previous note.
enum Rank { SetUp = 0, NoteOff = 1, NoteOn = 2 };

// MIDI data bytes have seven bits; a set high bit would mark a status byte.
std::uint8_t dataByte(int value, const char* what) {
    if (value < 0 || value > 127) {
        throw std::out_of_range(std::string(what) + " out of 0..127: " + std::to_string(value));
    }
    return static_cast<std::uint8_t>(value);
}

std::uint8_t statusByte(int kind, int channel) {
    if (channel < 0 || channel > 15) {
        throw std::out_of_range("channel out of 0..15: " + std::to_string(channel));
    }
    return static_cast<std::uint8_t>(kind | channel);
}

} // namespace

CMidiTrack::CMidiTrack(std::string name) : trackName(std::move(name)) {
    // Reads trackName because name has already been moved from.
    addMeta(0, 0x03, std::vector<std::uint8_t>(trackName.begin(), trackName.end()));
}

void CMidiTrack::extendTo(int tick) {
    trackEnd = std::max(trackEnd, tick);
}

void CMidiTrack::add(int tick, int rank, std::vector<std::uint8_t> bytes) {
    if (tick < 0) {
        throw std::out_of_range("negative tick");
    }
    trackEvents.push_back({tick, rank, std::move(bytes)});
    extendTo(tick);
}

void CMidiTrack::addMeta(int tick, std::uint8_t type, const std::vector<std::uint8_t>& data) {
    // Up to 127, the length fits in one byte of the variable-length format.
    if (data.size() > 127) {
        throw std::out_of_range("meta event data longer than 127 bytes");
    }
    std::vector<std::uint8_t> bytes = {0xFF, type, static_cast<std::uint8_t>(data.size())};
    bytes.insert(bytes.end(), data.begin(), data.end());
    add(tick, SetUp, std::move(bytes));
}

void CMidiTrack::addTempo(int tick, int microsecondsPerBeat) {
    if (microsecondsPerBeat <= 0 || microsecondsPerBeat > 0xFFFFFF) {
        throw std::out_of_range("tempo out of range");
    }
    const auto us = static_cast<std::uint32_t>(microsecondsPerBeat);
    // Three bytes, highest first: 454545 microseconds, about 132 beats a minute, becomes 06 EF 91.
    addMeta(tick, 0x51,
            {static_cast<std::uint8_t>(us >> 16), static_cast<std::uint8_t>(us >> 8),
             static_cast<std::uint8_t>(us)});
}

void CMidiTrack::addProgramChange(int tick, int channel, int program) {
    add(tick, SetUp, {statusByte(0xC0, channel), dataByte(program, "program")});
}

void CMidiTrack::addControlChange(int tick, int channel, int controller, int value) {
    add(tick, SetUp,
        {statusByte(0xB0, channel), dataByte(controller, "controller"), dataByte(value, "value")});
}

void CMidiTrack::addNote(int channel, int pitch, int velocity, int startTick, int endTick) {
    if (endTick <= startTick) {
        throw std::out_of_range("a note must end after it starts");
    }
    // MIDI reads a note-on with velocity 0 as a note-off.
    if (velocity < 1) {
        throw std::out_of_range("a note needs a velocity of at least 1");
    }
    // Values are checked before anything is stored, and the note-off reuses the same channel and
    // pitch, so a note rejected for its values leaves no lone note-on.
    add(startTick, NoteOn,
        {statusByte(0x90, channel), dataByte(pitch, "pitch"), dataByte(velocity, "velocity")});
    add(endTick, NoteOff, {statusByte(0x80, channel), dataByte(pitch, "pitch"), 64});
}

} // namespace bgm
