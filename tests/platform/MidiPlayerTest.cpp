#include "platform/audio/MidiPlayer.h"
#include "platform/audio/fluidsynth/SoundFontPath.h"

#include "MidiBytes.h"
#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// The music player is checked on its real output: SDL's disk driver writes
// every sample the synthesiser renders to a raw file (16-bit stereo at
// 44100 Hz, as the player asks for), at the pace of a real sound card.

namespace {

using platform::CMidiPlayer;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int Rate = 44100;
constexpr double SilenceLevel = 2.0; // the synthesiser's dither is +-1

// ---------------------------------------------------------------------------
// Standard MIDI Files, written byte by byte.

struct CMidiEvent {
    std::uint32_t tick; // absolute
    std::vector<std::uint8_t> bytes;
};

void putBigEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// A format-0 file: one track with the tempo, the events (sorted by tick) and
// the end of track at endTick.
std::string makeMidiFile(std::uint16_t division, std::uint32_t microsecondsPerQuarter,
                         std::vector<CMidiEvent> events, std::uint32_t endTick) {
    std::stable_sort(events.begin(), events.end(),
                     [](const CMidiEvent& a, const CMidiEvent& b) { return a.tick < b.tick; });
    std::string track;
    putVarLength(track, 0);
    track += "\xFF\x51\x03";
    putBigEndian(track, microsecondsPerQuarter, 3);
    std::uint32_t now = 0;
    for (const CMidiEvent& event : events) {
        putVarLength(track, event.tick - now);
        now = event.tick;
        track.append(event.bytes.begin(), event.bytes.end());
    }
    putVarLength(track, endTick - now);
    track += std::string("\xFF\x2F\x00", 3);

    std::string file = "MThd";
    putBigEndian(file, 6, 4);
    putBigEndian(file, 0, 2); // format 0
    putBigEndian(file, 1, 2); // one track
    putBigEndian(file, division, 2);
    file += "MTrk";
    putBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
    return file + track;
}

void addNote(std::vector<CMidiEvent>& events, std::uint32_t on, std::uint32_t off, std::uint8_t key,
             std::uint8_t velocity) {
    events.push_back({on, {0x90, key, velocity}});
    events.push_back({off, {0x80, key, 0}});
}

// The test song: 120 beats a minute at 480 ticks a beat, so 960 ticks are
// one second. A loud held chord opens it, a single note answers at 0.25 s,
// a run of quick soft notes follows from 0.5 s; the last note ends at
// 0.75 s, but the song's musical end is its end of track at 1.0 s.
constexpr double SongSeconds = 1.0;

std::string makeTestSong() {
    std::vector<CMidiEvent> events;
    events.push_back({0, {0xC0, 0}}); // acoustic grand piano
    for (std::uint8_t key : {60, 64, 67}) {
        addNote(events, 0, 192, key, 110);
    }
    addNote(events, 240, 336, 72, 90);
    std::uint32_t tick = 480;
    for (std::uint8_t key : {76, 74, 72, 71, 69, 67, 65, 64}) {
        addNote(events, tick, tick + 24, key, 60);
        tick += 30;
    }
    return makeMidiFile(480, 500000, events, 960);
}

// ---------------------------------------------------------------------------
// The recorded output.

class CRecording {
public:
    explicit CRecording(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        samples.resize(bytes.size() / sizeof(std::int16_t));
        std::copy_n(bytes.data(), samples.size() * sizeof(std::int16_t),
                    reinterpret_cast<char*>(samples.data()));
    }

    std::size_t frames() const { return samples.size() / 2; }

    // RMS over both channels of [first, first + count) frames.
    double rms(std::size_t first, std::size_t count) const {
        double sum = 0;
        std::size_t used = 0;
        for (std::size_t i = 2 * first; i < std::min(samples.size(), 2 * (first + count)); ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
            ++used;
        }
        return used == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(used));
    }

    int peak(std::size_t first, std::size_t count) const {
        int result = 0;
        for (std::size_t i = 2 * first; i < std::min(samples.size(), 2 * (first + count)); ++i) {
            result = std::max(result, std::abs(static_cast<int>(samples[i])));
        }
        return result;
    }

    // The first frame louder than the synthesiser's idle noise.
    std::optional<std::size_t> onset(std::size_t from = 0) const {
        for (std::size_t i = 2 * from; i < samples.size(); ++i) {
            if (std::abs(static_cast<int>(samples[i])) > 64) {
                return i / 2;
            }
        }
        return std::nullopt;
    }

    // The last frame with a sample louder than level (0 when there is none).
    std::size_t lastAbove(double level) const {
        for (std::size_t i = samples.size(); i > 0; --i) {
            if (std::abs(static_cast<double>(samples[i - 1])) > level) {
                return (i - 1) / 2;
            }
        }
        return 0;
    }

    // Normalised correlation of the waveforms of two stretches of frames.
    double correlation(std::size_t a, std::size_t b, std::size_t count) const {
        double ab = 0, aa = 0, bb = 0;
        for (std::size_t i = 0; i < 2 * count; ++i) {
            if (2 * a + i >= samples.size() || 2 * b + i >= samples.size()) {
                return 0.0;
            }
            const double x = samples[2 * a + i];
            const double y = samples[2 * b + i];
            ab += x * y;
            aa += x * x;
            bb += y * y;
        }
        return (aa == 0 || bb == 0) ? 0.0 : ab / std::sqrt(aa * bb);
    }

    struct CMatch {
        std::size_t at = 0;
        double correlation = -1.0; // over the whole stretch
    };

    // Where the `count` frames from `reference` sound again, starting
    // between frames `from` and `to`: first in coarse steps over the start
    // of the stretch, then frame by frame around the best step.
    CMatch findAgain(std::size_t reference, std::size_t count, std::size_t from,
                     std::size_t to = SIZE_MAX) const {
        const std::size_t probe = count / 4;
        CMatch best;
        double bestProbe = -1.0;
        auto tryAt = [&](std::size_t at) {
            const double c = correlation(reference, at, probe);
            if (c > bestProbe) {
                bestProbe = c;
                best.at = at;
            }
        };
        for (std::size_t at = from; at < to && at + count <= frames(); at += 16) {
            tryAt(at);
        }
        const std::size_t coarse = best.at;
        for (std::size_t at = std::max(coarse, std::size_t{16}) - 16; at <= coarse + 16; ++at) {
            tryAt(at);
        }
        best.correlation = correlation(reference, best.at, count);
        return best;
    }

private:
    std::vector<std::int16_t> samples;
};

// ---------------------------------------------------------------------------
// Notices as the UI thread would receive them.

struct CNotice {
    std::uint32_t message;
    platform::WParam wParam;
    platform::LParam lParam;
    Clock::time_point at;
};

class CNoticeLog {
public:
    platform::MciNotifySink sink() {
        return [this](std::uint32_t message, platform::WParam wParam, platform::LParam lParam) {
            std::lock_guard lock(mutex);
            notices.push_back({message, wParam, lParam, Clock::now()});
            changed.notify_all();
        };
    }

    // Waits until `count` successful notices have come, or the timeout.
    bool waitForSuccess(std::size_t count, Clock::duration timeout) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return successCount() >= count; });
    }

    std::vector<CNotice> all() const {
        std::lock_guard lock(mutex);
        return notices;
    }

    std::vector<CNotice> successes() const {
        std::vector<CNotice> result;
        for (const CNotice& notice : all()) {
            if (notice.wParam == platform::MCI_NOTIFY_SUCCESSFUL) {
                result.push_back(notice);
            }
        }
        return result;
    }

private:
    std::size_t successCount() const {
        return static_cast<std::size_t>(std::count_if(notices.begin(), notices.end(), [](const CNotice& n) {
            return n.wParam == platform::MCI_NOTIFY_SUCCESSFUL;
        }));
    }

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<CNotice> notices;
};

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// ---------------------------------------------------------------------------
// Each test runs in a scratch directory holding "bgm.mid", which the player
// opens by its relative name, with the disk driver writing "output.raw".

class MidiPlayer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.directory().empty());
        previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(scratch.directory());
        useAudioDriver("disk");
        ::setenv("SDL_DISKAUDIOFILE", outputPath().c_str(), 1);
        ::unsetenv("SDL_DISKAUDIODELAY");
        writeBytes(scratch.path("bgm.mid"), makeTestSong());
    }

    void TearDown() override { std::filesystem::current_path(previousDirectory); }

    static void useAudioDriver(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }

    std::string outputPath() const { return scratch.path("output.raw"); }
    CRecording recording() const { return CRecording(outputPath()); }

    CScratchDirectory scratch;
    std::filesystem::path previousDirectory;
    CNoticeLog notices;
};

TEST(MidiPlayerSoundFont, GeneralMidiSetIsInstalled) {
    EXPECT_FALSE(platform::findSoundFont(platform::defaultSoundFontPaths()).empty())
        << "install timgm6mb-soundfont";
}

TEST(MidiPlayerSoundFont, FirstReadableCandidateIsChosen) {
    CScratchDirectory scratch;
    writeBytes(scratch.path("second.sf2"), "x");
    writeBytes(scratch.path("third.sf2"), "x");
    std::filesystem::create_directory(scratch.path("folder.sf2"));
    EXPECT_EQ(platform::findSoundFont({scratch.path("missing.sf2"), scratch.path("folder.sf2"),
                                       scratch.path("second.sf2"), scratch.path("third.sf2")}),
              scratch.path("second.sf2"));
    EXPECT_EQ(platform::findSoundFont({scratch.path("missing.sf2")}), "");
}

TEST_F(MidiPlayer, PlaysAudiblyAtANormalLevel) {
    {
        CMidiPlayer player(notices.sink());
        ASSERT_TRUE(player.open("bgm.mid"));
        player.playFromStart();
        std::this_thread::sleep_for(700ms);
    }
    const CRecording output = recording();
    const auto start = output.onset();
    ASSERT_TRUE(start.has_value()) << "nothing but silence in " << output.frames() << " frames";
    // Well above silence (the library's default gain gives about 470 here),
    // with the headroom a full arrangement needs: this three-note chord peaks
    // far below full scale.
    EXPECT_GT(output.rms(*start, Rate / 2), 800.0);
    EXPECT_LT(output.peak(*start, Rate / 2), 16000);
}

TEST_F(MidiPlayer, OpeningDoesNotWaitForTheInstruments) {
    CMidiPlayer player(notices.sink());
    const auto before = Clock::now();
    ASSERT_TRUE(player.open("bgm.mid"));
    const double openSeconds = secondsBetween(before, Clock::now());
    // Loading the General MIDI set alone takes about 100 ms.
    EXPECT_LT(openSeconds, 0.05);
}

TEST_F(MidiPlayer, StopSilencesAtOnceAndPostsNoSuccess) {
    {
        CMidiPlayer player(notices.sink());
        ASSERT_TRUE(player.open("bgm.mid"));
        player.playFromStart();
        // Stopped while a note is held.
        std::this_thread::sleep_for(300ms);
        player.stop();
        // Past the end the song would have had.
        std::this_thread::sleep_for(1000ms);
        EXPECT_TRUE(notices.successes().empty());
    }
    const std::vector<CNotice> all = notices.all();
    ASSERT_EQ(all.size(), 1U);
    EXPECT_EQ(all[0].message, platform::MM_MCINOTIFY);
    EXPECT_EQ(all[0].wParam, platform::MCI_NOTIFY_ABORTED);

    // The song sounded for no longer than it played (the output can only
    // fall behind the clock, and renders at most a buffer ahead), and silence
    // lasts from there to the end of the recording.
    const CRecording output = recording();
    const auto start = output.onset();
    ASSERT_TRUE(start.has_value());
    EXPECT_GT(output.rms(*start, Rate / 5), 1000.0);
    const std::size_t lastSound = output.lastAbove(SilenceLevel);
    EXPECT_LT(lastSound - *start, Rate * 45 / 100);
    EXPECT_GT(output.frames() - lastSound, Rate / 2);
}

// The end of the song posts success at the song's musical end, whatever the
// output: the real one, the dummy one the player falls back to when no
// output opens, and without instruments.
struct CEndCase {
    const char* name;
    const char* driver;
    bool unwritableOutput; // the disk driver starts but its device cannot open
    bool withSoundFont;
    bool audible; // whether the recording must hold the song
};

void PrintTo(const CEndCase& test, std::ostream* out) {
    *out << test.name;
}

class MidiPlayerEnd : public MidiPlayer, public testing::WithParamInterface<CEndCase> {};

TEST_P(MidiPlayerEnd, PostsSuccessAtTheMusicalEnd) {
    const CEndCase& test = GetParam();
    useAudioDriver(test.driver);
    if (test.unwritableOutput) {
        ::setenv("SDL_DISKAUDIOFILE", scratch.path("no-such-folder/output.raw").c_str(), 1);
    }
    std::vector<std::string> soundFonts = platform::defaultSoundFontPaths();
    if (!test.withSoundFont) {
        soundFonts = {scratch.path("missing.sf2")};
    }
    Clock::time_point played;
    platform::LParam device = 0;
    {
        CMidiPlayer player(notices.sink(), soundFonts);
        ASSERT_TRUE(player.open("bgm.mid"));
        device = player.deviceId();
        player.playFromStart();
        played = Clock::now();
        ASSERT_TRUE(notices.waitForSuccess(1, 3s));
        // Nothing else follows by itself.
        std::this_thread::sleep_for(300ms);
        const std::vector<CNotice> all = notices.all();
        ASSERT_EQ(all.size(), 1U);
        EXPECT_EQ(all[0].message, platform::MM_MCINOTIFY);
        EXPECT_EQ(all[0].wParam, platform::MCI_NOTIFY_SUCCESSFUL);
        EXPECT_EQ(all[0].lParam, device);
        const double late = secondsBetween(played, all[0].at) - SongSeconds;
        EXPECT_NEAR(late, 0.0, 0.1);
        RecordProperty("notice_late_ms", static_cast<int>(std::lround(late * 1000)));
    }
    // A finished play has no notice left for close.
    EXPECT_EQ(notices.all().size(), 1U);
    if (test.audible) {
        const CRecording output = recording();
        const auto start = output.onset();
        ASSERT_TRUE(start.has_value());
        EXPECT_GT(output.rms(*start, Rate / 2), 1000.0);
    } else if (std::filesystem::exists(outputPath())) {
        const CRecording output = recording();
        EXPECT_LE(output.peak(0, output.frames()), SilenceLevel);
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, MidiPlayerEnd,
                         testing::Values(CEndCase{"DiskOutput", "disk", false, true, true},
                                         CEndCase{"UnknownDriver", "no-such-driver", false, true, false},
                                         CEndCase{"OutputThatCannotOpen", "disk", true, true, false},
                                         CEndCase{"NoSoundFont", "disk", false, false, false}),
                         [](const testing::TestParamInfo<CEndCase>& info) { return info.param.name; });

TEST_F(MidiPlayer, NewerPlaySupersedesAndStartsOver) {
    CMidiPlayer player(notices.sink());
    ASSERT_TRUE(player.open("bgm.mid"));
    player.playFromStart();
    std::this_thread::sleep_for(500ms);
    player.playFromStart();
    const auto replayed = Clock::now();
    ASSERT_TRUE(notices.waitForSuccess(1, 3s));
    std::this_thread::sleep_for(200ms);
    const std::vector<CNotice> all = notices.all();
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all[0].wParam, platform::MCI_NOTIFY_SUPERSEDED);
    EXPECT_EQ(all[1].wParam, platform::MCI_NOTIFY_SUCCESSFUL);
    // A whole song after the newer play, not what was left of the first.
    EXPECT_NEAR(secondsBetween(replayed, all[1].at), SongSeconds, 0.1);
}

TEST_F(MidiPlayer, LoopsAtTheMusicalEnd) {
    // Started over at each end as the game does, the song repeats every
    // song length, measured in the output's own samples: the end is
    // reported neither early nor late, and a play after the end works.
    {
        CMidiPlayer player(notices.sink());
        ASSERT_TRUE(player.open("bgm.mid"));
        player.playFromStart();
        for (std::size_t round = 1; round <= 2; ++round) {
            ASSERT_TRUE(notices.waitForSuccess(round, 3s)) << "round " << round;
            player.playFromStart();
        }
        std::this_thread::sleep_for(700ms);
    }
    const std::vector<CNotice> all = notices.all();
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(all[0].wParam, platform::MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(all[1].wParam, platform::MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(all[2].wParam, platform::MCI_NOTIFY_ABORTED); // closed while playing

    const CRecording output = recording();
    const auto first = output.onset();
    ASSERT_TRUE(first.has_value());
    std::size_t round = *first;
    for (int repeat = 1; repeat <= 2; ++repeat) {
        const CRecording::CMatch again =
            output.findAgain(*first, Rate / 2, round + Rate / 2, round + Rate * 3 / 2);
        EXPECT_GT(again.correlation, 0.9) << "repeat " << repeat;
        const double period = static_cast<double>(again.at - round) / Rate;
        EXPECT_NEAR(period, SongSeconds, 0.1) << "repeat " << repeat;
        RecordProperty("loop_period_ms_" + std::to_string(repeat),
                       static_cast<int>(std::lround(period * 1000)));
        round = again.at;
    }
}

// A song of almost no length (a tempo of one microsecond a quarter note) started over at each
// end, as the game does: a pass through it lasts a second all the same, so that its restarts
// cost no more than a normal song's.
TEST_F(MidiPlayer, APassThroughASongOfAlmostNoLengthLastsASecond) {
    std::vector<CMidiEvent> events;
    addNote(events, 0, 480, 60, 100);
    writeBytes(scratch.path("bgm.mid"), makeMidiFile(480, 1, events, 960));
    CMidiPlayer player(notices.sink());
    ASSERT_TRUE(player.open("bgm.mid"));
    const auto played = Clock::now();
    player.playFromStart();
    std::size_t handled = 0;
    while (Clock::now() - played < 3s) {
        if (notices.waitForSuccess(handled + 1, 100ms)) {
            ++handled;
            player.playFromStart();
        }
    }
    player.close();
    const std::vector<CNotice> successes = notices.successes();
    ASSERT_FALSE(successes.empty());
    EXPECT_LE(successes.size(), 4U);
    EXPECT_GE(secondsBetween(played, successes.front().at), 0.8);
}

// A restart sounds like the first play: the half-second after it matches the
// song's first half-second, wherever the previous play had come to.
struct CRestartCase {
    const char* name;
    bool stopFirst;
};

void PrintTo(const CRestartCase& test, std::ostream* out) {
    *out << test.name;
}

class MidiPlayerRestart : public MidiPlayer, public testing::WithParamInterface<CRestartCase> {};

TEST_P(MidiPlayerRestart, StartsFromTheVeryBeginning) {
    {
        CMidiPlayer player(notices.sink());
        ASSERT_TRUE(player.open("bgm.mid"));
        player.playFromStart();
        std::this_thread::sleep_for(600ms);
        if (GetParam().stopFirst) {
            player.stop();
            std::this_thread::sleep_for(300ms);
        }
        player.playFromStart();
        std::this_thread::sleep_for(900ms);
    }
    const CRecording output = recording();
    const auto first = output.onset();
    ASSERT_TRUE(first.has_value());
    const std::size_t halfSecond = Rate / 2;
    ASSERT_GT(output.frames(), *first + 2 * halfSecond);

    // The song's opening sounds again, past the opening itself.
    const CRecording::CMatch again = output.findAgain(*first, halfSecond, *first + Rate * 3 / 10);
    // The whole half-second matches, waveform and level.
    EXPECT_GT(again.correlation, 0.9);
    EXPECT_NEAR(output.rms(again.at, halfSecond) / output.rms(*first, halfSecond), 1.0, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Moments, MidiPlayerRestart,
                         testing::Values(CRestartCase{"WhilePlaying", false},
                                         CRestartCase{"AfterStop", true}),
                         [](const testing::TestParamInfo<CRestartCase>& info) { return info.param.name; });

// Files the player cannot play: it stays silent, posts no success, and every
// operation goes on without harm.
struct CBadFileCase {
    const char* name;
    bool create;
    std::string bytes;
    std::string problem;
    bool folder = false; // a folder of that name instead of a file
};

void PrintTo(const CBadFileCase& test, std::ostream* out) {
    *out << test.name;
}

class MidiPlayerBadFile : public MidiPlayer, public testing::WithParamInterface<CBadFileCase> {};

TEST_P(MidiPlayerBadFile, StaysSilent) {
    const CBadFileCase& test = GetParam();
    std::filesystem::remove(scratch.path("bgm.mid"));
    if (test.folder) {
        std::filesystem::create_directory(scratch.path("bgm.mid"));
    } else if (test.create) {
        writeBytes(scratch.path("bgm.mid"), test.bytes);
    }
    {
        CMidiPlayer player(notices.sink());
        EXPECT_FALSE(player.open("bgm.mid"));
        EXPECT_FALSE(player.isOpen());
        EXPECT_EQ(player.fileProblem(), test.problem);
        player.playFromStart();
        std::this_thread::sleep_for(300ms);
        player.playFromStart();
        player.stop();
        player.close();
        player.playFromStart();
    }
    EXPECT_TRUE(notices.successes().empty());
    if (std::filesystem::exists(outputPath())) {
        const CRecording output = recording();
        EXPECT_LE(output.peak(0, output.frames()), SilenceLevel);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MidiPlayerBadFile,
    testing::Values(CBadFileCase{"Missing", false, "", "cannot read bgm.mid: No such file or directory"},
                    CBadFileCase{"Empty", true, "", "bgm.mid is empty"},
                    CBadFileCase{"Text", true, "name=value/\n", "bgm.mid is not a MIDI file"},
                    CBadFileCase{"RiffWave", true, std::string("RIFF\x24\0\0\0WAVEfmt ", 16),
                                 "bgm.mid is not a MIDI file"},
                    CBadFileCase{"HeaderOnly", true, std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14),
                                 "bgm.mid is damaged: it has fewer tracks than its header names"},
                    CBadFileCase{"BrokenTrack", true,
                                 std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk\0\0\xFF\xFF\x90", 23),
                                 "bgm.mid is damaged: it ends inside a track"},
                    CBadFileCase{"Folder", false, "", "bgm.mid is a folder, not a MIDI file", true}),
    [](const testing::TestParamInfo<CBadFileCase>& info) { return info.param.name; });

// SDL's audio thread of an open device wakes every buffer, paused or not,
// so an idle game must have none. The dummy driver stands for a real output
// here (the disk driver keeps its recording device open).
std::size_t audioThreads() {
    std::size_t count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        count += name.rfind("SDLAudio", 0) == 0 ? 1 : 0;
    }
    return count;
}

TEST_F(MidiPlayer, HasNoAudioThreadWhileStopped) {
    useAudioDriver("dummy");
    CMidiPlayer player(notices.sink());
    ASSERT_TRUE(player.open("bgm.mid"));
    // The thread names itself as it starts, and ends a little after stop.
    const auto audioThreadsBecome = [](std::size_t count) {
        const auto until = Clock::now() + 1s;
        while (audioThreads() != count && Clock::now() < until) {
            std::this_thread::sleep_for(5ms);
        }
        return audioThreads() == count;
    };
    EXPECT_EQ(audioThreads(), 0U) << "before the first play";
    player.playFromStart();
    EXPECT_TRUE(audioThreadsBecome(1)) << "while playing";
    player.stop();
    EXPECT_TRUE(audioThreadsBecome(0)) << "after stop";
    // The output opens again at once and the song keeps its time.
    player.playFromStart();
    const auto replayed = Clock::now();
    ASSERT_TRUE(notices.waitForSuccess(1, 3s));
    EXPECT_NEAR(secondsBetween(replayed, notices.successes()[0].at), SongSeconds, 0.1);
}

TEST_F(MidiPlayer, ClosedPlayerDoesNothing) {
    CMidiPlayer player(notices.sink());
    ASSERT_TRUE(player.open("bgm.mid"));
    EXPECT_NE(player.deviceId(), 0);
    player.close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(player.deviceId(), 0);
    player.playFromStart();
    player.stop();
    std::this_thread::sleep_for(1200ms);
    EXPECT_TRUE(notices.all().empty());
}

} // namespace
