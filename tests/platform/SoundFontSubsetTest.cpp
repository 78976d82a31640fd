/*
 * Builds short MIDI songs byte by byte, cuts the General MIDI soundfont down to what a song needs,
 * and checks the result by rendering. Two synthesisers, one with the whole soundfont and one with
 * the subset, play the same song and their samples are compared one by one. Other tests look at
 * the list of requested presets, at songs and soundfonts that must be refused, and at the loader
 * and file reader the subset works with. The installed soundfont is read once and shared as
 * constant bytes, so tests that damage it work on copies.
 */
#include "platform/audio/fluidsynth/SoundFontSubset.h"
#include "platform/audio/fluidsynth/FluidHandles.h"
#include "platform/audio/fluidsynth/MappedFile.h"
#include "platform/audio/fluidsynth/MemorySoundFont.h"
#include "platform/audio/fluidsynth/SoundFontPath.h"

#include "MidiBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// The subset is checked against the synthesiser itself: a song rendered
// with the subset must give the very samples it gives with the whole
// General MIDI soundfont.

namespace {

using platform::CPresetRequest;
using Bytes = std::vector<std::uint8_t>;

// Samples per second, used both for the synthesiser's setting and for the length limit in render,
// which must agree.
constexpr int Rate = 44100;

// A file that cannot be opened gives an empty vector, not an error, so callers have to check for
// emptiness.
Bytes readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const Bytes& generalMidiSoundFont() {
    // The static local is filled on the first call only, and the returned reference stays valid
    // for the rest of the run.
    static const Bytes bytes = readFile(platform::findSoundFont(platform::defaultSoundFontPaths()));
    return bytes;
}

// ---------------------------------------------------------------------------
// Standard MIDI Files, written byte by byte.

void putBigEndian(Bytes& out, std::uint32_t value, int bytes) {
    // The highest byte goes first: 480 in two bytes is 0x01E0, so shift 8 gives 0x01 and shift 0
    // gives 0xE0.
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

// One track: (delta ticks, event bytes) pairs; the end of track follows.
using Track = std::vector<std::pair<std::uint32_t, Bytes>>;

// The body is built first because the track header in front of it has to state its length.
Bytes trackBytes(const Track& events) {
    Bytes body;
    for (const auto& [delta, bytes] : events) {
        putVarLength(body, delta);
        body.insert(body.end(), bytes.begin(), bytes.end());
    }
    // The end-of-track event has a delta of zero, so it adds no silence after the last event.
    putVarLength(body, 0);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    Bytes out = {'M', 'T', 'r', 'k'};
    // The length counts the body alone, without the eight bytes of id and length.
    putBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// 480 ticks a beat at 120 beats a minute: 960 ticks a second.
Bytes makeSong(const std::vector<Track>& tracks) {
    // The header takes 14 bytes: id, a length of 6, format, track count and ticks per beat. The
    // first track therefore starts at offset 14, which the tests that patch single bytes rely on.
    Bytes file = {'M', 'T', 'h', 'd'};
    putBigEndian(file, 6, 4);
    // Format 0 allows just one track; with several, format 1 plays them at the same time.
    putBigEndian(file, tracks.size() > 1 ? 1 : 0, 2);
    putBigEndian(file, static_cast<std::uint32_t>(tracks.size()), 2);
    putBigEndian(file, 480, 2);
    for (const Track& track : tracks) {
        const Bytes bytes = trackBytes(track);
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    return file;
}

// Plays the keys one after another: each starts at once and is released after gap ticks, so the
// default makes every note one beat, or half a second. Channels count from 0, which makes 9 the
// drum channel.
Track notes(std::uint8_t channel, std::initializer_list<std::uint8_t> keys, std::uint32_t gap = 480) {
    Track track;
    for (std::uint8_t key : keys) {
        track.push_back({0, {static_cast<std::uint8_t>(0x90 | channel), key, 100}});
        track.push_back({gap, {static_cast<std::uint8_t>(0x80 | channel), key, 0}});
    }
    return track;
}

// Deltas count from the event before, so a joined part begins where the previous one ended,
// without any adjustment.
Track join(std::initializer_list<Track> parts) {
    Track out;
    for (const Track& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

Bytes programChange(std::uint8_t channel, std::uint8_t program) {
    return {static_cast<std::uint8_t>(0xC0 | channel), program};
}
// Controller 0 is the coarse bank select. It takes effect with the next program change, so songs
// send it before one.
Bytes bankSelect(std::uint8_t channel, std::uint8_t bank) {
    return {static_cast<std::uint8_t>(0xB0 | channel), 0, bank};
}

// A program change in mid-song on a melodic channel, a bank select and a
// drum part with a kit change.
Bytes makeChangingSong() {
    // Four notes of 480 ticks last two seconds. The bass is joined after the melody in the same
    // track, so it enters at two seconds, while the drums start at zero in their own track.
    const Track melody = join(
        {{{0, programChange(0, 40)}}, notes(0, {60, 64}), {{0, programChange(0, 73)}}, notes(0, {67, 72})});
    const Track bass = join({{{0, bankSelect(1, 8)}, {0, programChange(1, 33)}}, notes(1, {36, 43, 36, 43})});
    const Track drums = join({notes(9, {36, 38, 42}), {{0, programChange(9, 16)}}, notes(9, {36, 38})});
    return makeSong({join({melody, bass}), drums});
}

// ---------------------------------------------------------------------------
// Rendering as the game's synthesiser does.

struct CSynth {
    // Members are destroyed in reverse order, so the synthesiser goes before the settings it was
    // created from.
    platform::FluidSettingsPtr settings{new_fluid_settings()};
    platform::FluidSynthPtr synth;
    // The id given by the loader. It stays FLUID_FAILED until fullSynth or memorySynth has loaded
    // something, and also if loading fails.
    int soundFont = FLUID_FAILED;

    CSynth() {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
            // A null function silences that log level for the whole process, not just for this
            // synthesiser.
            fluid_set_log_function(level, nullptr, nullptr);
        }
        // The settings have to be in place before new_fluid_synth, which reads the sample rate
        // when it creates the synthesiser.
        fluid_settings_setnum(settings.get(), "synth.sample-rate", Rate);
        fluid_settings_setnum(settings.get(), "synth.gain", 0.6);
        // The player advances with the samples rendered instead of the system clock, so events
        // fall on the same sample however fast the machine is.
        fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
        synth.reset(new_fluid_synth(settings.get()));
    }

    // The presets of the loaded soundfont, as the synthesiser lists them.
    std::set<std::pair<int, int>> presets() const {
        std::set<std::pair<int, int>> out;
        fluid_sfont_t* sfont = fluid_synth_get_sfont_by_id(synth.get(), soundFont);
        if (sfont == nullptr) {
            return out;
        }
        // The soundfont itself holds the iteration position, so it must be rewound before each
        // walk.
        fluid_sfont_iteration_start(sfont);
        while (fluid_preset_t* preset = fluid_sfont_iteration_next(sfont)) {
            out.insert({fluid_preset_get_banknum(preset), fluid_preset_get_num(preset)});
        }
        return out;
    }
};

std::unique_ptr<CSynth> fullSynth() {
    auto synth = std::make_unique<CSynth>();
    // The last argument, 1, makes the channels pick their presets again from the newly loaded
    // soundfont.
    synth->soundFont = fluid_synth_sfload(
        synth->synth.get(), platform::findSoundFont(platform::defaultSoundFontPaths()).c_str(), 1);
    return synth;
}

std::unique_ptr<CSynth> memorySynth(const Bytes& soundFont) {
    auto synth = std::make_unique<CSynth>();
    // A failed load is kept as the id, for the caller to check before rendering.
    synth->soundFont =
        platform::loadSoundFontFromMemory(synth->synth.get(), synth->settings.get(), soundFont, true);
    return synth;
}

// The whole song (and its die-away) as 16-bit stereo frames, at most
// maxSeconds of it.
std::vector<std::int16_t> render(CSynth& synth, const Bytes& song, int maxSeconds) {
    std::vector<std::int16_t> out;
    // Returns the channels to their defaults, so programs set by an earlier song cannot leak into
    // this one.
    fluid_synth_system_reset(synth.synth.get());
    platform::FluidPlayerPtr player(new_fluid_player(synth.synth.get()));
    // Any failure here gives no samples; expectSameRendering notices that because an empty
    // rendering has no sound.
    if (!player || fluid_player_add_mem(player.get(), song.data(), song.size()) != FLUID_OK ||
        fluid_player_play(player.get()) != FLUID_OK) {
        return out;
    }
    constexpr int Block = 1024;
    std::int16_t block[2 * Block];
    // Counted in single values, two to a frame: 30 seconds are 30 x 44100 x 2 = 2646000. The check
    // comes before each block, so the output can pass the limit by less than one block.
    const std::size_t limit = static_cast<std::size_t>(maxSeconds) * Rate * 2;
    while (fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING && out.size() < limit) {
        // Left starts at index 0 and right at index 1, both with a step of 2, which interleaves
        // the channels in one buffer.
        fluid_synth_write_s16(synth.synth.get(), Block, block, 0, 2, block, 1, 2);
        out.insert(out.end(), block, block + 2 * Block);
    }
    return out;
}

// The threshold lies well above faint noise. Without this check two silent renderings would count
// as equal.
bool hasSound(const std::vector<std::int16_t>& samples) {
    return std::any_of(samples.begin(), samples.end(), [](std::int16_t s) { return s > 1000 || s < -1000; });
}

// Renders the song with the whole soundfont and with its subset.
void expectSameRendering(const Bytes& song, int maxSeconds) {
    // An ASSERT in a helper leaves only the helper; the calling test goes on with its next
    // statement.
    ASSERT_FALSE(generalMidiSoundFont().empty()) << "no General MIDI soundfont installed";
    const auto subset = platform::makeSoundFontSubsetForSong(generalMidiSoundFont(), song);
    ASSERT_TRUE(subset.has_value());
    // A subset that simply kept everything would render identically too, so the size has to show
    // that data was left out.
    EXPECT_LT(subset->size(), generalMidiSoundFont().size() / 2);

    // Both synthesisers are new for each song, so they start from the same internal state.
    auto full = fullSynth();
    auto part = memorySynth(*subset);
    ASSERT_NE(full->soundFont, FLUID_FAILED);
    ASSERT_NE(part->soundFont, FLUID_FAILED);
    const auto expected = render(*full, song, maxSeconds);
    const auto actual = render(*part, song, maxSeconds);
    ASSERT_TRUE(hasSound(expected));
    // This must precede std::mismatch, which takes no end for the second range and would read past
    // a shorter one.
    ASSERT_EQ(actual.size(), expected.size());
    // The position is a value index, so the message halves it: value 2049 is the right channel of
    // frame 1024.
    const auto mismatch = std::mismatch(expected.begin(), expected.end(), actual.begin());
    EXPECT_TRUE(mismatch.first == expected.end())
        << "first difference at frame " << (mismatch.first - expected.begin()) / 2 << " of "
        << expected.size() / 2;
}

// ---------------------------------------------------------------------------

TEST(SoundFontSubset, GameSongRendersIdentically) {
    // The 600 seconds are only a cap; rendering stops earlier when the player finishes.
    expectSameRendering(readFile(std::string(VK_SOURCE_DIR) + "/bgm.mid"), 600);
}

using RequestSet = std::set<std::tuple<int, int, bool>>;

// Order and duplicates are dropped for the comparison. A refused song gives an empty set, just
// like a song without requests.
RequestSet requestSet(const Bytes& song) {
    RequestSet out;
    if (const auto requests = platform::songPresetRequests(song)) {
        for (const CPresetRequest& r : *requests) {
            out.insert({r.bank, r.program, r.drum});
        }
    }
    return out;
}

// The shared channel sees banks 0 and 2 and programs 10 and 20, hence four requests. Drum requests
// are listed under bank 128 with the kit as their program.
TEST(SoundFontSubset, SongRequestsFollowChannelRoles) {
    // Channel 3 in two tracks: either track's bank may meet either's program.
    const Bytes shared = makeSong({join({{{0, bankSelect(3, 2)}, {0, programChange(3, 10)}}, notes(3, {60})}),
                                   join({{{0, programChange(3, 20)}}, notes(3, {64})})});
    // Channel 5 in two tracks, one playing before any program change of its own.
    const Bytes early = makeSong({join({{{0, programChange(5, 30)}}, notes(5, {60})}), notes(5, {64})});
    // Controller 32 and a bank select on the drum channel change nothing.
    const Bytes ignored = makeSong({join(
        {{{0, {0xB2, 32, 7}}, {0, programChange(2, 11)}, {0, bankSelect(9, 3)}, {0, programChange(9, 25)}},
         notes(2, {60}),
         notes(9, {36})})});
    // Running status carries a program change; silence (velocity 0) is no note.
    const Bytes running = makeSong({{{0, {0x90, 60, 0}}, {0, {0xC6, 14}}, {0, {15}}, {0, {0x96, 60, 90}}}});
    const struct {
        const char* name;
        Bytes song;
        RequestSet expected;
        // The running status case turns this off and checks its requests only. Program 14 is
        // expected there although 15 replaces it before a note sounds, and channel 0 asks for
        // nothing.
        bool render = true; // the synthesiser gives the same samples with the subset
    } cases[] = {
        {"program change in mid-song, bank select, drum kit change",
         makeChangingSong(),
         {{0, 40, false}, {0, 73, false}, {8, 33, false}, {128, 0, true}, {128, 16, true}}},
        {"channel shared by tracks",
         shared,
         {{0, 10, false}, {0, 20, false}, {2, 10, false}, {2, 20, false}}},
        {"note before a track's program change", early, {{0, 0, false}, {0, 30, false}}},
        {"ignored bank selects", ignored, {{0, 11, false}, {128, 25, true}}},
        {"running status", running, {{0, 14, false}, {0, 15, false}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(requestSet(c.song), c.expected) << c.name;
        if (c.render) {
            // Adds the case name to failures reported from inside the helper, which does not know
            // it.
            SCOPED_TRACE(c.name);
            expectSameRendering(c.song, 30);
        }
    }
}

TEST(SoundFontSubset, MissingPresetsKeepTheSynthesisersSubstitutes) {
    ASSERT_FALSE(generalMidiSoundFont().empty()) << "no General MIDI soundfont installed";
    auto full = fullSynth();
    const auto all = full->presets();
    // Bank 5 holds nothing in the General MIDI set: a melodic request
    // falls back to bank 0, a missing kit to kit 0.
    ASSERT_EQ(all.count({5, 20}), 0u);
    int missingKit = -1;
    // Takes the highest kit number without a preset. Kit 0 is left out of the search because it is
    // the substitute itself.
    for (int p = 127; p > 0 && missingKit < 0; --p) {
        if (all.count({128, p}) == 0) {
            missingKit = p;
        }
    }
    // If every kit from 1 to 127 exists, the number is still -1 and the test cannot go on.
    ASSERT_GE(missingKit, 0);
    const Bytes song = makeSong({join({{{0, bankSelect(2, 5)}, {0, programChange(2, 20)}},
                                       notes(2, {60, 62}),
                                       {{0, programChange(9, static_cast<std::uint8_t>(missingKit))}},
                                       notes(9, {36, 38})})});
    const auto subset = platform::makeSoundFontSubsetForSong(generalMidiSoundFont(), song);
    ASSERT_TRUE(subset.has_value());
    auto part = memorySynth(*subset);
    // The subset must hold the substitutes under their own numbers and nothing under the numbers
    // asked for, so the synthesiser falls back as it does with the whole soundfont.
    EXPECT_EQ(part->presets(), (std::set<std::pair<int, int>>{{0, 20}, {128, 0}}));
    expectSameRendering(song, 30);
}

TEST(SoundFontSubset, GivesUpOnSongsItCannotFollow) {
    const Track tune = notes(0, {60});
    Bytes truncated = makeSong({tune});
    // Cuts off the three bytes of the end-of-track event, while the track header still states the
    // full length.
    truncated.resize(truncated.size() - 3);
    Bytes longTrack = makeSong({tune});
    // The track's length sits at offsets 18 to 21, after the 14-byte header and the id. The low
    // byte now says 127 where the body has 13.
    longTrack[21] = 0x7F; // track length past the end of the file
    Bytes format2 = makeSong({tune, tune});
    // The format is at offsets 8 and 9, high byte first, so this turns format 1 into 2, whose
    // tracks are independent songs.
    format2[9] = 2;
    // In the running status case, a meta event cancels the status left by the tune, so the two
    // data bytes after it belong to no event.
    const struct {
        const char* name;
        Bytes song;
    } cases[] = {
        {"GM system on", makeSong({join({{{0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}}, tune})})},
        {"GS drum part",
         makeSong({join(
             {{{0, {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x11, 0x15, 0x02, 0x18, 0xF7}}}, tune})})},
        {"escaped sysex", makeSong({join({{{0, {0xF7, 0x01, 0xF8}}}, tune})})},
        {"port change", makeSong({join({{{0, {0xFF, 0x21, 0x01, 0x01}}}, tune})})},
        {"running status after meta",
         makeSong({join({tune, {{0, {0xFF, 0x01, 0x01, 'x'}}, {0, {0x40, 0x40}}}})})},
        {"data byte with top bit", makeSong({join({{{0, {0x90, 0x3C, 0x90}}}, tune})})},
        {"truncated track", truncated},
        {"track past the end", longTrack},
        {"format 2", format2},
        {"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}},
        {"empty", Bytes{}},
    };
    // Both entry points have to refuse: the one that lists the presets and the one that builds the
    // subset.
    for (const auto& c : cases) {
        EXPECT_FALSE(platform::songPresetRequests(c.song).has_value()) << c.name;
        EXPECT_FALSE(platform::makeSoundFontSubsetForSong(generalMidiSoundFont(), c.song).has_value())
            << c.name;
    }
}

// The offset of a chunk's id within the soundfont.
std::size_t chunkAt(const Bytes& file, const char* id) {
    // Gives the first match of the four bytes, or the file's size when there is none.
    const auto found = std::search(file.begin(), file.end(), id, id + 4);
    return static_cast<std::size_t>(found - file.begin());
}
// Lowest byte first, so 0x10 0x27 0 0 reads as 10000. The top byte is cast before shifting to keep
// it out of the sign bit of an int.
std::uint32_t get32(const Bytes& file, std::size_t at) {
    return file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) |
           (static_cast<std::uint32_t>(file[at + 3]) << 24);
}
void put16(Bytes& file, std::size_t at, std::uint32_t value) {
    file[at] = static_cast<std::uint8_t>(value & 0xFF);
    file[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

TEST(SoundFontSubset, MalformedSoundFontsGiveNoSubset) {
    const Bytes& good = generalMidiSoundFont();
    ASSERT_FALSE(good.empty()) << "no General MIDI soundfont installed";
    const Bytes song = makeChangingSong();
    // The untouched soundfont must work with this song; otherwise the refusals below would prove
    // nothing about the edits.
    ASSERT_TRUE(platform::makeSoundFontSubsetForSong(good, song).has_value());

    using Edit = std::function<void(Bytes&)>;
    // These offsets point at the chunk ids: the size follows at +4 and the records at +8. They are
    // found in the good file and hold in its copies.
    const std::size_t pgen = chunkAt(good, "pgen");
    const std::size_t igen = chunkAt(good, "igen");
    const std::size_t shdr = chunkAt(good, "shdr");
    const std::size_t pbag = chunkAt(good, "pbag");
    const std::size_t phdr = chunkAt(good, "phdr");
    // Generator records are four bytes, a 16-bit operator and a 16-bit amount. This overwrites the
    // amount in every record with the given operator, so the song's presets are hit whichever they
    // are.
    const auto everyGen = [](Bytes& f, std::size_t chunk, std::uint16_t oper, std::uint32_t amount) {
        const std::uint32_t size = get32(f, chunk + 4);
        for (std::size_t at = chunk + 8; at + 4 <= chunk + 8 + size; at += 4) {
            if ((f[at] | (f[at + 1] << 8)) == oper) {
                put16(f, at + 2, amount);
            }
        }
    };
    // Sample headers are 46 bytes each and the last is a terminator: 460 bytes would be 10 records
    // and 9 samples.
    const std::uint32_t sampleCount = get32(good, shdr + 4) / 46 - 1;
    // The size is in bytes and a sample point takes two, so half of it is the number of points.
    const std::uint32_t smplPoints = get32(good, chunkAt(good, "smpl") + 4) / 2;
    // Each edit breaks one rule. An odd phdr size can never be whole 38-byte records, and 0xFFFF
    // in the second pbag record makes the index after it fall.
    const struct {
        const char* name;
        Edit edit;
    } cases[] = {
        {"truncated", [](Bytes& f) { f.resize(f.size() - 100); }},
        {"trailing bytes", [](Bytes& f) { f.push_back(0); }},
        {"RIFF size too large", [](Bytes& f) { f[4] ^= 0x10; }},
        {"not sfbk", [](Bytes& f) { f[8] = 'X'; }},
        {"pdta chunk size past its list", [pgen](Bytes& f) { f[pgen + 7] = 0x40; }},
        {"phdr size not whole records", [phdr](Bytes& f) { f[phdr + 4] ^= 0x01; }},
        {"instrument index out of range", [pgen, everyGen](Bytes& f) { everyGen(f, pgen, 41, 0xFFFF); }},
        {"sample index out of range", [igen, everyGen](Bytes& f) { everyGen(f, igen, 53, 0xFFFF); }},
        {"bag indices falling", [pbag](Bytes& f) { put16(f, pbag + 8 + 4, 0xFFFF); }},
        {"sample end past the data",
         [shdr, sampleCount, smplPoints](Bytes& f) {
             for (std::uint32_t i = 0; i < sampleCount; ++i) {
                 // The end position follows the 20-byte name and the 4-byte start, hence offset
                 // 24. It is set one point beyond the data in every sample, since the song uses
                 // only some of them.
                 const std::size_t at = shdr + 8 + i * 46 + 24;
                 f[at] = static_cast<std::uint8_t>((smplPoints + 1) & 0xFF);
                 f[at + 1] = static_cast<std::uint8_t>(((smplPoints + 1) >> 8) & 0xFF);
                 f[at + 2] = static_cast<std::uint8_t>(((smplPoints + 1) >> 16) & 0xFF);
                 f[at + 3] = static_cast<std::uint8_t>(((smplPoints + 1) >> 24) & 0xFF);
             }
         }},
        {"ROM samples",
         [shdr, sampleCount](Bytes& f) {
             for (std::uint32_t i = 0; i < sampleCount; ++i) {
                 // Byte 45 is the high byte of the sample type, where the top bit marks a sample
                 // held in ROM.
                 f[shdr + 8 + i * 46 + 45] |= 0x80;
             }
         }},
        {"pdta records missing", [pgen](Bytes& f) { f[pgen] = 'x'; }},
    };
    for (const auto& c : cases) {
        Bytes bad = good;
        c.edit(bad);
        EXPECT_FALSE(platform::makeSoundFontSubsetForSong(bad, song).has_value()) << c.name;
    }
}

TEST(SoundFontSubset, MemoryLoaderLeavesFileLoadingAlone) {
    ASSERT_FALSE(generalMidiSoundFont().empty()) << "no General MIDI soundfont installed";
    const auto subset = platform::makeSoundFontSubsetForSong(generalMidiSoundFont(), makeChangingSong());
    ASSERT_TRUE(subset.has_value());
    auto synth = memorySynth(*subset);
    ASSERT_NE(synth->soundFont, FLUID_FAILED);
    // With the memory loader installed, a path still loads from its file.
    const int file = fluid_synth_sfload(
        synth->synth.get(), platform::findSoundFont(platform::defaultSoundFontPaths()).c_str(), 0);
    EXPECT_NE(file, FLUID_FAILED);
    // Bytes that are no soundfont load nothing.
    const Bytes junk(64, 0x55);
    // A separate synthesiser without any soundfont, so the result depends on the junk bytes alone.
    CSynth other;
    EXPECT_EQ(platform::loadSoundFontFromMemory(other.synth.get(), other.settings.get(), junk, true),
              FLUID_FAILED);
}

// The game maps the soundfont and reads the kept samples from the file: the
// subset is the same as the one made from the bytes in memory, and a failed
// read gives none rather than a subset with holes.
TEST(SoundFontSubset, SamplesReadFromTheFileGiveTheSameSubset) {
    const std::string path = platform::findSoundFont(platform::defaultSoundFontPaths());
    const platform::CMappedFile file(path);
    ASSERT_FALSE(file.bytes().empty()) << "no General MIDI soundfont installed";
    const Bytes song = readFile(std::string(VK_SOURCE_DIR) + "/bgm.mid");
    const auto fromMemory = platform::makeSoundFontSubsetForSong(file.bytes(), song);
    // Counts the calls, because equal subsets alone would not show that the reader was used at
    // all.
    int reads = 0;
    const auto fromFile = platform::makeSoundFontSubsetForSong(
        file.bytes(), song, [&](std::span<const std::uint8_t> part, std::uint8_t* to) {
            ++reads;
            return file.read(part, to);
        });
    ASSERT_TRUE(fromMemory.has_value());
    ASSERT_TRUE(fromFile.has_value());
    EXPECT_GT(reads, 0);
    EXPECT_TRUE(*fromFile == *fromMemory);

    // A reader that always reports failure must lead to no subset, even though the mapping holds
    // the same bytes.
    const auto failing = platform::makeSoundFontSubsetForSong(
        file.bytes(), song, [](std::span<const std::uint8_t>, std::uint8_t*) { return false; });
    EXPECT_FALSE(failing.has_value());
    // A part that is not of the mapping is not read.
    std::uint8_t outside[4] = {1, 2, 3, 4};
    std::uint8_t to[4] = {};
    EXPECT_FALSE(file.read(std::span<const std::uint8_t>(outside, 4), to));
    // Starts two bytes before the end, so a four-byte part begins inside the mapping and runs two
    // bytes past it. Checking the start alone would let it through.
    const std::uint8_t* nearEnd = file.bytes().data() + file.bytes().size() - 2;
    EXPECT_FALSE(file.read(std::span<const std::uint8_t>(nearEnd, 4), to)) << "a part running past the end";
}

} // namespace
