// The music's rendering cost without an audio device: the synthesiser plays a MIDI file into
// memory, one output period at a time, and the CPU time of the rendering thread is reported as
// a share of one core over the audio time rendered.
//
//   perf_music_render [--seconds S] [--frames N] [--paced] [MIDI-FILE]   (default bgm.mid)
//
// --paced sleeps one period after each, as an audio thread does, so that the synthesiser comes
// back to cold caches every time; without it the figure is the bare rendering work. Under
// valgrind --tool=callgrind the instruction count of a run compares settings exactly.
//
// Prints one line: "seconds=<n> frames=<n> paced=<0|1> load_ms=<f> render_cpu_pct=<f>".
#include "platform/audio/fluidsynth/MidiSynth.h"
#include "platform/audio/fluidsynth/SoundFontPath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 44100;

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void sleepFrames(int frames) {
    const long long ns = static_cast<long long>(frames) * 1000000000LL / Rate;
    timespec pause{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
    nanosleep(&pause, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    int seconds = 20;
    int frames = 2048;
    bool paced = false;
    std::string path = "bgm.mid";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--paced") == 0) {
            paced = true;
        } else {
            path = argv[i];
        }
    }
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> song((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
    if (seconds <= 0 || frames <= 0 || song.empty()) {
        std::fprintf(stderr, "usage: perf_music_render [--seconds S] [--frames N] [--paced] [MIDI-FILE]\n");
        return 2;
    }

    platform::CMidiSynth synth;
    const double beforeLoad = threadSeconds();
    if (!synth.create(Rate) ||
        !synth.loadSoundFont(platform::findSoundFont(platform::defaultSoundFontPaths()))) {
        std::fprintf(stderr, "no synthesiser or no soundfont\n");
        return 1;
    }
    const double loadMs = (threadSeconds() - beforeLoad) * 1000;
    // Started over at each end, as the game does.
    bool ended = false;
    const auto onEnd = [](void* context) { *static_cast<bool*>(context) = true; };
    synth.startSong(song, onEnd, &ended);

    std::vector<std::int16_t> samples(2 * static_cast<std::size_t>(frames));
    const long periods = static_cast<long>(seconds) * Rate / frames;
    double busy = 0;
    for (long i = 0; i < periods; ++i) {
        const double start = threadSeconds();
        synth.render(samples.data(), frames);
        if (ended) {
            ended = false;
            synth.startSong(song, onEnd, &ended);
        }
        busy += threadSeconds() - start;
        if (paced) {
            sleepFrames(frames);
        }
    }
    const double audioSeconds = static_cast<double>(periods) * frames / Rate;
    std::printf("seconds=%d frames=%d paced=%d load_ms=%.1f render_cpu_pct=%.3f\n", seconds, frames,
                paced ? 1 : 0, loadMs, busy / audioSeconds * 100);
    return 0;
}
