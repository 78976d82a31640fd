/*
 * Builds small tracks by hand and compares the written MIDI file byte for byte with the expected
 * encoding. The cases cover the order of events on one tick, running status, variable-length delta
 * times and the refusal of values that do not fit. Tracks are filled through CMidiTrack and turned
 * into bytes by writeStandardMidiFile().
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/bgm/MidiTrack.h"
#include "tools/bgm/SmfWriter.h"

namespace {

using bgm::CMidiTrack;
using bgm::writeStandardMidiFile;
using Bytes = std::vector<std::uint8_t>;

// The file's bytes after the header and the first track chunk's header.
Bytes firstTrackBody(const Bytes& file) {
    // The header chunk takes 14 bytes and the track chunk's own header 8; the file must hold at
    // least these 22.
    return Bytes(file.begin() + 22, file.end());
}

TEST(SmfWriter, OrdersEventsOfATickAndUsesRunningStatusUntilAMetaEvent) {
    CMidiTrack track("T");
    track.addNote(0, 60, 100, 0, 240);
    track.addNote(0, 64, 100, 0, 240);
    track.addProgramChange(0, 0, 5); // added after the notes, still sent before them
    track.addMeta(240, 0x06, {'m'});
    track.addNote(0, 60, 90, 240, 480); // struck again where the first 60 ends
    track.extendTo(600);

    const Bytes file = writeStandardMidiFile({track}, 480);

    // Format 1, one track, 0x01E0 = 480 ticks a beat, and 41 bytes of track body, which must
    // change with the body expected below.
    const Bytes header = {'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 1, 0,
                          1,   0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 41};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 22), header);
    // Delta times carry seven bits a byte: 81 70 is 1 * 128 + 112 = 240. The final 0x78 is the 120
    // ticks from the last release at 480 to 600.
    EXPECT_EQ(firstTrackBody(file),
              (Bytes{
                  0x00, 0xFF, 0x03, 0x01, 'T',       // track name
                  0x00, 0xC0, 0x05,                  // program change
                  0x00, 0x90, 60,   100,             // note-on
                  0x00, 64,   100,                   //   running status
                  0x81, 0x70, 0xFF, 0x06, 0x01, 'm', // 240 ticks on: a marker ends running status
                  0x00, 0x80, 60,   64,              // note-offs before the new note-on
                  0x00, 64,   64,   0x00, 0x90, 60,   90,   0x81,
                  0x70, 0x80, 60,   64,   0x78, 0xFF, 0x2F, 0x00, // end of track at 600
              }));
}

TEST(SmfWriter, WritesDeltaTimesAsVariableLengthQuantities) {
    struct CCase {
        int delta;
        Bytes encoded;
    };
    // The high bit marks that more bytes follow, so a length grows at 128 and 16384. The last case
    // is the largest value four bytes can hold.
    const CCase cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x81, 0x00}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x81, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const CCase& c : cases) {
        CMidiTrack track("");
        track.extendTo(c.delta);
        // Even an empty name is written, as a name event of length 0; the delta under test then
        // precedes the end of track.
        Bytes expected = {0x00, 0xFF, 0x03, 0x00};
        expected.insert(expected.end(), c.encoded.begin(), c.encoded.end());
        expected.insert(expected.end(), {0xFF, 0x2F, 0x00});
        EXPECT_EQ(firstTrackBody(writeStandardMidiFile({track}, 96)), expected) << "delta " << c.delta;
    }
}

TEST(SmfWriter, RejectsValuesOutsideTheirFields) {
    CMidiTrack track("x");
    EXPECT_THROW(track.addNote(16, 60, 100, 0, 10), std::out_of_range);
    EXPECT_THROW(track.addNote(0, 128, 100, 0, 10), std::out_of_range);
    // A note-on with velocity 0 means a release in MIDI, so a note cannot have it.
    EXPECT_THROW(track.addNote(0, 60, 0, 0, 10), std::out_of_range);
    // A note must end after it starts; equal ticks are refused.
    EXPECT_THROW(track.addNote(0, 60, 100, 10, 10), std::out_of_range);
    EXPECT_THROW(track.addControlChange(0, 0, 7, 128), std::out_of_range);
    EXPECT_THROW(writeStandardMidiFile({}, 480), std::out_of_range);
    EXPECT_THROW(writeStandardMidiFile({track}, 0), std::out_of_range);
}

} // namespace
