/*
 * Generates the background music once, decodes it with the tests' own strict reader and checks the
 * result as a player would meet it: track layout, paired notes, playing time, sounds and levels.
 * The raw bytes and the decoded form are shared by the whole suite and must stay unchanged, so the
 * corruption test damages copies. Tests that depend on time across tracks go through allEvents(),
 * which merges the tracks by tick. The last test compares the generated bytes with the committed
 * file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "tests/tools/SmfReader.h"
#include "tools/bgm/BgmFile.h"

namespace {

using bgm::test::CSmfError;
using bgm::test::CSmfEvent;
using bgm::test::CSmfFile;
using bgm::test::readSmf;
using Bytes = std::vector<std::uint8_t>;

// Channels count from 0 here, so this is the one General MIDI calls channel 10, reserved for
// percussion.
constexpr int DrumChannel = 9;

// The generated file, made once and decoded for the tests of its content.
class BgmFile : public testing::Test {
protected:
    // Runs once before the suite's first test. The decoding reads *bytes, so the bytes have to be
    // made first.
    static void SetUpTestSuite() {
        bytes = new Bytes(bgm::makeBgmFile());
        smf = new CSmfFile(readSmf(*bytes));
    }
    static void TearDownTestSuite() {
        delete smf;
        delete bytes;
    }

    // The sort must be stable: events of one tick keep their track order, and the order within
    // each track. A program change written just before a note of the same tick therefore still
    // precedes it, and a tempo in the first track precedes the notes it governs.
    static std::vector<CSmfEvent> allEvents() {
        std::vector<CSmfEvent> events;
        for (const auto& track : smf->tracks) {
            events.insert(events.end(), track.begin(), track.end());
        }
        std::stable_sort(events.begin(), events.end(),
                         [](const CSmfEvent& a, const CSmfEvent& b) { return a.tick < b.tick; });
        return events;
    }

    // The tick of the latest release in any track, or 0 when there is none.
    static std::int64_t lastNoteOffTick() {
        std::int64_t last = 0;
        for (const CSmfEvent& event : allEvents()) {
            if (event.isNoteOff()) {
                last = std::max(last, event.tick);
            }
        }
        return last;
    }

    static inline Bytes* bytes = nullptr;
    static inline CSmfFile* smf = nullptr;
};

TEST_F(BgmFile, IsAFormatOneFileWithAConductorAndSeveralPartTracks) {
    EXPECT_EQ(smf->format, 1);
    EXPECT_EQ(smf->division, 480);
    ASSERT_GE(smf->tracks.size(), 5u);
    const auto& conductor = smf->tracks.front();
    EXPECT_TRUE(std::any_of(conductor.begin(), conductor.end(), [](const CSmfEvent& e) {
        return e.metaType == 0x51 && e.tick == 0 && e.data.size() == 3;
    })) << "a tempo at the start of the first track";
    // The conductor holds no notes; every other track does.
    for (std::size_t t = 0; t < smf->tracks.size(); ++t) {
        const auto& track = smf->tracks[t];
        const bool hasNotes =
            std::any_of(track.begin(), track.end(), [](const CSmfEvent& e) { return e.isNoteOn(); });
        EXPECT_EQ(hasNotes, t != 0) << "track " << t;
    }
}

TEST_F(BgmFile, DecodingCatchesACorruptedFile) {
    // Proof that the strict reader behind these tests notices real damage.
    struct CCorruption {
        const char* what;
        void (*apply)(Bytes&);
    };
    // The header chunk takes 14 bytes, with the low byte of the track count at 11; the first
    // track's length fills 18 to 21, low byte last. An end-of-track event without its delta time
    // is three bytes, FF 2F 00.
    const CCorruption corruptions[] = {
        {"first track chunk one byte longer", [](Bytes& b) { ++b[21]; }},
        {"first track chunk one byte shorter", [](Bytes& b) { --b[21]; }},
        {"one track more in the header", [](Bytes& b) { ++b[11]; }},
        {"last end-of-track cut off", [](Bytes& b) { b.resize(b.size() - 3); }},
        {"a byte left over", [](Bytes& b) { b.push_back(0); }},
    };
    for (const CCorruption& corruption : corruptions) {
        Bytes damaged = *bytes;
        corruption.apply(damaged);
        EXPECT_THROW(readSmf(damaged), CSmfError) << corruption.what;
    }
}

TEST_F(BgmFile, EveryNoteOnIsReleasedOnItsTrackAndChannel) {
    for (std::size_t t = 0; t < smf->tracks.size(); ++t) {
        // Keys held at this point of the track. A key struck again on the tick of its release
        // passes only if the note-off comes first.
        std::set<std::pair<int, int>> sounding; // channel, key
        int notes = 0;
        for (const CSmfEvent& event : smf->tracks[t]) {
            // Other events get key -1 without a look at their data, which may be empty for a meta
            // event.
            const std::pair<int, int> key{event.channel(),
                                          event.isNoteOn() || event.isNoteOff() ? event.data[0] : -1};
            if (event.isNoteOn()) {
                EXPECT_TRUE(sounding.insert(key).second)
                    << "track " << t << ": key " << key.second << " struck again before its release at "
                    << event.tick;
                ++notes;
            } else if (event.isNoteOff()) {
                EXPECT_EQ(sounding.erase(key), 1u)
                    << "track " << t << ": key " << key.second << " released unplayed at " << event.tick;
            }
        }
        EXPECT_TRUE(sounding.empty()) << "track " << t << " ends with notes held";
    }
}

TEST_F(BgmFile, LastsOneToTwoMinutesAndEndsRightAfterItsLastNote) {
    // Seconds from the tempo map, up to the latest end-of-track: where a
    // player starts the music over.
    double seconds = 0;
    std::int64_t tick = 0;
    double secondsPerTick = 0.5 / smf->division; // 120 beats a minute until a tempo says otherwise
    std::int64_t end = 0;
    for (const CSmfEvent& event : allEvents()) {
        // The stretch up to this event is counted at the old tempo before a tempo event changes
        // the rate.
        seconds += static_cast<double>(event.tick - tick) * secondsPerTick;
        tick = event.tick;
        if (event.metaType == 0x51) {
            // Microseconds per beat, high byte first: 07 A1 20 is 500000, or half a second a beat.
            const int us = event.data[0] << 16 | event.data[1] << 8 | event.data[2];
            secondsPerTick = us / 1e6 / smf->division;
        }
        if (event.metaType == 0x2F) {
            end = std::max(end, event.tick);
        }
    }
    EXPECT_EQ(end, tick);
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);

    const std::int64_t lastOff = lastNoteOffTick();
    EXPECT_GE(end, lastOff);
    EXPECT_LE(end - lastOff, smf->division) << "more than a beat of silence before the restart";
    // A bar of four beats is 4 * 480 = 1920 ticks.
    EXPECT_EQ(end % (4 * smf->division), 0) << "the restart falls on a downbeat";
}

TEST_F(BgmFile, UsesGeneralMidiSoundsAtModerateRangesAndLevels) {
    std::map<int, bool> programmed; // channel -> program change seen
    std::set<int> melodicChannels;
    int drumHits = 0;
    for (const CSmfEvent& event : allEvents()) {
        const int kind = event.status & 0xF0;
        if (kind == 0xC0) {
            programmed[event.channel()] = true;
        } else if (kind == 0xB0 && event.data[0] == 7) {
            // Controller 7 is the channel volume, from 0 to 127.
            EXPECT_GE(event.data[1], 32) << "channel " << event.channel() << " nearly muted";
        } else if (event.isNoteOn()) {
            const int key = event.data[0];
            const int velocity = event.data[1];
            EXPECT_GE(velocity, 30);
            EXPECT_LE(velocity, 127);
            if (event.channel() == DrumChannel) {
                EXPECT_TRUE(key >= 35 && key <= 81) << "not a General MIDI drum: " << key;
                ++drumHits;
            } else {
                // A channel not yet in the map reads as false, so a program change that comes
                // after the channel's first note fails here.
                EXPECT_TRUE(programmed[event.channel()])
                    << "channel " << event.channel() << " plays unprogrammed";
                // From E1 to C7, with middle C (60) as C4.
                EXPECT_TRUE(key >= 28 && key <= 96) << "extreme pitch " << key;
                melodicChannels.insert(event.channel());
            }
        }
    }
    EXPECT_GT(drumHits, 0);
    EXPECT_GE(melodicChannels.size(), 4u);
}

TEST_F(BgmFile, CommittedFileIsWhatTheToolWritesNow) {
    std::ifstream in(VK_BGM_FILE, std::ios::binary);
    ASSERT_TRUE(in.is_open()) << VK_BGM_FILE;
    // Stream-buffer iterators keep every byte, whitespace included. The parentheses around the
    // first argument stop the line from being parsed as a function declaration.
    const Bytes committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compared inside EXPECT_TRUE, so that a mismatch prints this advice instead of two long byte
    // lists.
    EXPECT_TRUE(committed == *bytes) << VK_BGM_FILE << " is out of date with the score: run make-bgm in the "
                                     << "repository's root and commit the new file";
}

} // namespace
