#include "platform/audio/MidiFileCheck.h"

#include <gtest/gtest.h>

#include "tests/support/ScratchDirectory.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::midiFileProblem;

std::string problemOf(const std::string& bytes) {
    return midiFileProblem(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// A header chunk naming a track count, and a track chunk with an end-of-track event.
std::string header(char tracks) {
    return std::string("MThd\0\0\0\x06\0\x01\0", 11) + tracks + "\x01\xE0";
}
const std::string track = std::string("MTrk\0\0\0\x04\0\xFF\x2F\0", 12);

struct CProblemCase {
    const char* name;
    std::string bytes;
    std::string problem;
};

void PrintTo(const CProblemCase& test, std::ostream* out) {
    *out << test.name;
}

class MidiFileCheckProblem : public testing::TestWithParam<CProblemCase> {};

TEST_P(MidiFileCheckProblem, NamesWhatIsWrong) {
    EXPECT_EQ(problemOf(GetParam().bytes), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MidiFileCheckProblem,
    testing::Values(
        CProblemCase{"Empty", "", "is empty"}, CProblemCase{"Text", "hi-lines=3/", "is not a MIDI file"},
        CProblemCase{"RiffWave", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), "is not a MIDI file"},
        CProblemCase{"HeaderCutShort", std::string("MThd\0\0\0\x06\0\x01", 10),
                     "is damaged: its header is cut short"},
        CProblemCase{"NoTracks", header(0) + track, "is damaged: it has no tracks"},
        CProblemCase{"HeaderOnly", header(1), "is damaged: it has fewer tracks than its header names"},
        CProblemCase{"SecondTrackMissing", header(2) + track,
                     "is damaged: it has fewer tracks than its header names"},
        CProblemCase{"TrackCutShort", header(1) + track.substr(0, 10), "is damaged: it ends inside a track"},
        CProblemCase{"TrackLongerThanFile", header(1) + std::string("MTrk\0\0\xFF\xFF\x90", 9),
                     "is damaged: it ends inside a track"},
        CProblemCase{"Whole", header(1) + track, ""},
        // Chunks of unknown types are skipped; bytes after the last track do no harm.
        CProblemCase{"UnknownChunkSkipped",
                     header(1) +
                         std::string("XYZW\0\0\0\x02"
                                     "ab",
                                     10) +
                         track + "junk",
                     ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MidiFileCheckProblem, OurMusicIsWhole) {
    std::ifstream in(std::string(VK_SOURCE_DIR) + "/bgm.mid", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 100U);
    EXPECT_EQ(problemOf(bytes), "");
}

// The bound is on the whole file: a whole MIDI file of exactly that size is read and checked,
// one byte more is not read at all.
TEST(MidiFileCheckRead, ReadsAWholeFileUpToTheBoundAndNothingLarger) {
    CScratchDirectory scratch;
    const std::string path = scratch.path("bgm.mid");
    const std::string whole = header(1) + track;
    // Bytes after the last track do no harm, so padding makes any size.
    const std::string atBound = whole + std::string(platform::MaxMidiFileBytes - whole.size(), 'x');
    std::ofstream(path, std::ios::binary) << atBound;
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(platform::readMidiFile(path, bytes), "");
    EXPECT_EQ(bytes.size(), platform::MaxMidiFileBytes);

    std::ofstream(path, std::ios::binary) << atBound << 'x';
    EXPECT_EQ(platform::readMidiFile(path, bytes),
              path + " is larger than 4 MiB, far more than a song needs");
    EXPECT_TRUE(bytes.empty());
}

} // namespace
