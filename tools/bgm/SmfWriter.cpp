/*
 * Serialises tracks into the bytes of one MIDI file held in memory. The file header comes first,
 * then each track is sorted, encoded by trackBody and appended behind its tag and length. Times
 * are stored as differences from the previous event, so the sort has to come before any encoding.
 * Values that don't fit their fields throw std::out_of_range, and the caller then gets no partial
 * file.
 */
#include "tools/bgm/SmfWriter.h"

#include <algorithm>
#include <stdexcept>

namespace bgm {

namespace {

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Splits the value into 7-bit groups, collected lowest first and written highest first, with the
// top bit set on all but the last byte. 480 gives groups 0x60 and 0x03, so the bytes are 0x83
// 0x60. Zero still writes one byte.
void appendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    if (value > 0x0FFFFFFF) {
        throw std::out_of_range("delta time beyond the 28 bits of a variable-length quantity");
    }
    // Four groups hold the 28 bits that the check above lets through.
    std::uint8_t groups[4];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) {
        out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    }
    out.push_back(groups[0]);
}

std::vector<std::uint8_t> trackBody(const CMidiTrack& track) {
    std::vector<CMidiEvent> events = track.events();
    // The stable sort keeps events of equal tick and rank in the order they were added.
    std::stable_sort(events.begin(), events.end(), [](const CMidiEvent& a, const CMidiEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.rank < b.rank;
    });
    std::vector<std::uint8_t> body;
    int lastTick = 0;
    std::uint8_t runningStatus = 0;
    for (const CMidiEvent& event : events) {
        // A negative first tick turns into a huge unsigned value here and is rejected by the range
        // check.
        appendVariableLength(body, static_cast<std::uint32_t>(event.tick - lastTick));
        lastTick = event.tick;
        // Every event needs at least one byte, with its status first.
        const std::uint8_t status = event.bytes.front();
        auto from = event.bytes.begin();
        if (status >= 0xF0) {
            runningStatus = 0;
        } else if (status == runningStatus) {
            // The status byte is left out when it repeats: a second 0x90 event directly after
            // another writes only its data bytes.
            ++from;
        } else {
            runningStatus = status;
        }
        body.insert(body.end(), from, event.bytes.end());
    }
    // The maximum keeps this last delta from going negative when endTick() lies before the last
    // event.
    appendVariableLength(body, static_cast<std::uint32_t>(std::max(track.endTick(), lastTick) - lastTick));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    return body;
}

} // namespace

std::vector<std::uint8_t> writeStandardMidiFile(const std::vector<CMidiTrack>& tracks, int ticksPerBeat) {
    if (tracks.empty() || tracks.size() > 0xFFFF) {
        throw std::out_of_range("a MIDI file needs 1..65535 tracks");
    }
    // The limit keeps the top bit of the 16-bit field clear, since a set bit would select SMPTE
    // timing.
    if (ticksPerBeat < 1 || ticksPerBeat > 0x7FFF) {
        throw std::out_of_range("ticks per quarter note out of 1..32767");
    }
    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd'};
    appendBigEndian(file, 6, 4);
    appendBigEndian(file, 1, 2);
    appendBigEndian(file, static_cast<std::uint32_t>(tracks.size()), 2);
    appendBigEndian(file, static_cast<std::uint32_t>(ticksPerBeat), 2);
    for (const CMidiTrack& track : tracks) {
        // The body is built first because its length is written ahead of it.
        const std::vector<std::uint8_t> body = trackBody(track);
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        appendBigEndian(file, static_cast<std::uint32_t>(body.size()), 4);
        file.insert(file.end(), body.begin(), body.end());
    }
    return file;
}

} // namespace bgm
