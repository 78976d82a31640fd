// What the game needs from its surroundings may be missing: the music file, a MIDI file that is
// not one, the soundfont, the audio device, the serif face or any face, the display. The game
// runs without the first five (without the serif face another one shows its texts, without any
// face they are not drawn), and a music file that cannot be played or a missing font is said
// once, in one line; without a display the program ends at once with exit code 255 and one line
// saying why.
//
// The game runs as the scripted player (the headless window system with the real MIDI player,
// the real audio device and the real font lookup) in a child process, so that each case has its
// own environment: the audio driver and the font configuration are read once per process.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FaultSupport.h"

namespace {

constexpr int PiecesPerRun = 300;
constexpr int RunTimeoutSeconds = 120;

enum class MusicFile { Ours, None, Empty, NotMidi, Truncated, LinkToDevZero, Fifo, Oversized };

// The fonts the font configuration knows: the system's, none at all, one sans face only, or a
// folder where a named pipe stands among the fonts (reading it blocks until someone writes).
enum class Fonts { System, None, SansOnly, WithFifo };

struct CServiceCase {
    const char* name;
    MusicFile music = MusicFile::Ours;
    std::map<std::string, std::string> environment;
    bool soundFont = true;
    Fonts fonts = Fonts::System;
    // The one line on standard error, game after game; none when empty.
    std::string notice;
    // The face the HUD texts are drawn in; "none" when they are not drawn.
    std::string face = "Liberation Serif";
};

std::string ourMusic() {
    std::ifstream in(std::string(VK_SOURCE_DIR) + "/bgm.mid", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A whole MIDI file of about the given size: one track of notes, each played and released at once.
std::string wholeMidiFile(std::size_t size) {
    const std::string note("\0\x90\x3C\x40\0\x80\x3C\x40", 8);
    std::string track;
    for (std::size_t i = 0; i < size / note.size(); ++i) {
        track += note;
    }
    track += std::string("\0\xFF\x2F\0", 4);
    std::string length(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        length[i] = static_cast<char>((track.size() >> (24 - 8 * i)) & 0xFF);
    }
    return std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14) + "MTrk" + length + track;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A font configuration that knows one font directory of its own, with what the case puts there.
std::string fontConfiguration(const CFaultDirectory& directory, Fonts fonts) {
    std::filesystem::create_directories(directory.file("fonts"));
    if (fonts == Fonts::SansOnly) {
        std::filesystem::copy_file("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                                   directory.file("fonts/LiberationSans-Regular.ttf"));
    }
    if (fonts == Fonts::WithFifo) {
        EXPECT_EQ(::mkfifo(directory.file("fonts/stuck.ttf").c_str(), 0644), 0);
    }
    const std::string path = directory.file("fonts.conf");
    writeBytes(path, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                     "  <dir>" +
                         directory.file("fonts") +
                         "</dir>\n"
                         "  <cachedir>" +
                         directory.file("fontcache") + "</cachedir>\n</fontconfig>\n");
    return path;
}

const std::map<std::string, std::string> dummyAudio = {{"SDL_AUDIODRIVER", "dummy"}};

const CServiceCase serviceCases[] = {
    {"Everything", MusicFile::Ours, dummyAudio, true, Fonts::System, ""},
    {"NoMusicFile", MusicFile::None, dummyAudio, true, Fonts::System,
     "varnel-kodrax: no music: cannot read bgm.mid: No such file or directory"},
    {"EmptyMusicFile", MusicFile::Empty, dummyAudio, true, Fonts::System,
     "varnel-kodrax: no music: bgm.mid is empty"},
    {"MusicFileThatIsNotMidi", MusicFile::NotMidi, dummyAudio, true, Fonts::System,
     "varnel-kodrax: no music: bgm.mid is not a MIDI file"},
    {"TruncatedMusicFile", MusicFile::Truncated, dummyAudio, true, Fonts::System,
     "varnel-kodrax: no music: bgm.mid is damaged: it ends inside a track"},
    // Neither an endless device nor a pipe without a writer is read: no hang, no memory taken.
    {"MusicFileLinkedToDevZero", MusicFile::LinkToDevZero, dummyAudio, true, Fonts::System,
     "varnel-kodrax: no music: bgm.mid is not a regular file"},
    {"MusicFileThatIsAFifo", MusicFile::Fifo, dummyAudio, true, Fonts::System,
     "varnel-kodrax: no music: bgm.mid is not a regular file"},
    // A whole MIDI file far larger than a song needs is not read at all.
    {"MusicFileFarTooLarge", MusicFile::Oversized, dummyAudio, true, Fonts::System,
     "varnel-kodrax: no music: bgm.mid is larger than 4 MiB, far more than a song needs"},
    {"NoSoundFont", MusicFile::Ours, dummyAudio, false, Fonts::System, ""},
    // SDL has no driver of that name and no other is tried: no audio device at all.
    {"NoAudioDevice",
     MusicFile::Ours,
     {{"SDL_AUDIODRIVER", "no-such-driver"}},
     true,
     Fonts::System,
     "varnel-kodrax: no sound output: the music is off"},
    // Without the serif face any other face shows the texts; without any face they are not drawn,
    // and the player is told once.
    {"OnlyASansFont", MusicFile::Ours, dummyAudio, true, Fonts::SansOnly, "", "Liberation Sans"},
    {"NoFontAtAll", MusicFile::Ours, dummyAudio, true, Fonts::None,
     "varnel-kodrax: no font: no installed font can be loaded; the game plays without its texts", "none"},
    // The lookup that never ends is given up after its time, and not tried again.
    {"FontLookupThatHangs", MusicFile::Ours, dummyAudio, true, Fonts::WithFifo,
     "varnel-kodrax: no font: the font lookup did not end within 2 seconds; the game plays without its texts",
     "none"},
};

class MissingServices : public ::testing::TestWithParam<CServiceCase> {};

TEST_P(MissingServices, GameStartsAndPlaysGameAfterGame) {
    const CServiceCase& service = GetParam();
    CFaultDirectory directory;
    switch (service.music) {
    case MusicFile::Ours:
        writeBytes(directory.file("bgm.mid"), ourMusic());
        break;
    case MusicFile::None:
        break;
    case MusicFile::Empty:
        writeBytes(directory.file("bgm.mid"), "");
        break;
    case MusicFile::NotMidi:
        writeBytes(directory.file("bgm.mid"),
                   std::string("RIFF\x10\0\0\0WAVE this is no MIDI file at all", 40));
        break;
    case MusicFile::Truncated:
        writeBytes(directory.file("bgm.mid"), ourMusic().substr(0, 40));
        break;
    case MusicFile::LinkToDevZero:
        std::filesystem::create_symlink("/dev/zero", directory.file("bgm.mid"));
        break;
    case MusicFile::Fifo:
        ASSERT_EQ(::mkfifo(directory.file("bgm.mid").c_str(), 0644), 0);
        break;
    case MusicFile::Oversized:
        writeBytes(directory.file("bgm.mid"), wholeMidiFile(8 << 20));
        break;
    }
    std::map<std::string, std::string> environment = service.environment;
    if (service.fonts != Fonts::System) {
        environment["FONTCONFIG_FILE"] = fontConfiguration(directory, service.fonts);
    }
    std::vector<std::string> arguments = {VK_FAULT_PLAYER, "play", std::to_string(PiecesPerRun), "5"};
    if (!service.soundFont) {
        arguments.emplace_back("--no-soundfont");
    }

    const CChildResult run = runChild(arguments, directory.path(), environment, RunTimeoutSeconds);
    ASSERT_FALSE(run.timedOut) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_THAT(run.out, ::testing::HasSubstr("done " + std::to_string(PiecesPerRun) + " "));
    EXPECT_THAT(run.err, ::testing::Not(::testing::HasSubstr("Sanitizer")));
    EXPECT_THAT(run.err, ::testing::Not(::testing::HasSubstr("runtime error")));
    std::vector<std::string> lines;
    std::istringstream errors(run.err);
    for (std::string line; std::getline(errors, line);) {
        lines.push_back(line);
    }
    EXPECT_EQ(lines,
              service.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{service.notice});
    EXPECT_THAT(run.out, ::testing::HasSubstr("font " + service.face + "\n"));
}

INSTANTIATE_TEST_SUITE_P(Faults, MissingServices, ::testing::ValuesIn(serviceCases),
                         [](const ::testing::TestParamInfo<CServiceCase>& info) { return info.param.name; });

// The real program without any display: exit code 255 at once, and one line on standard error
// that says why.
TEST(MissingServicesNoDisplay, ProgramEndsWithCode255AndOneLineSayingWhy) {
    CFaultDirectory directory;
    const CChildResult run = runChild(
        {VK_GAME_BINARY}, directory.path(),
        {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}},
        60);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 255);
    std::vector<std::string> lines;
    std::istringstream text(run.err);
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 1U) << run.err;
    EXPECT_THAT(lines[0], ::testing::HasSubstr("display")) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
    // Nothing was written: the program never got as far as its settings.
    EXPECT_FALSE(std::filesystem::exists(directory.file("hi-score.dat")));
}

} // namespace
