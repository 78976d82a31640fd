#include "platform/audio/fluidsynth/MidiSynth.h"

#include "platform/audio/fluidsynth/FluidHandles.h"
#include "platform/audio/fluidsynth/MappedFile.h"
#include "platform/audio/fluidsynth/MemorySoundFont.h"
#include "platform/audio/fluidsynth/SoundFontSubset.h"
#include "platform/os/DebugOutput.h"
#include "platform/sdl/LibraryMessages.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

namespace {

// Synthesiser output gain: the library's default (0.2) is quiet with the
// General MIDI set; this gives a normal level for a full arrangement
// without clipping.
constexpr double Gain = 0.6;

// Voices sounding at once. Each voice the synthesiser is made with holds about 10 kB whether it
// sounds or not. The library's default is 256; the game's song peaks at 86 voices and renders
// the same sample for sample with any limit from 96 up, so half the default leaves room for a
// fuller song of the player's own.
constexpr int Polyphony = 128;

// The library logs to the terminal by default, and GLib, which it brings, does for the
// libraries under it (the soundfont loader's complaints about a damaged file): both go to the
// debug output instead. Debugging messages, which the library's own log leaves out, stay out.
void fluidMessage(int level, const char* message, void*) {
    static constexpr const char* Names[] = {"panic", "error", "warning", "info"};
    outputDebugString(std::string("fluidsynth: ") + Names[level - FLUID_PANIC] + ": " +
                      (message != nullptr ? message : "") + "\n");
}

void routeLibraryLog(const CFluidLibrary& fluid) {
    static std::once_flag once;
    std::call_once(once, [&fluid] {
        for (int level = FLUID_PANIC; level <= FLUID_INFO; ++level) {
            fluid.fluid_set_log_function(level, &fluidMessage, nullptr);
        }
        fluid.fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
        sdl::routeGLibMessages(fluid.handle);
    });
}

// The library's soundfont loader prepares the samples in an OpenMP
// parallel region: with the default team, one thread for each core, a few
// tens of milliseconds of work cost several times that in threads spinning
// for it, and those threads then stay in the process. One thread loads as
// fast here. The setting is per calling thread, so only this load is
// affected; without the OpenMP runtime there is nothing to set.
void loadOnThisThreadOnly(const CFluidLibrary& fluid) {
    using SetNumThreads = void (*)(int);
    if (void* symbol = dlsym(fluid.handle, "omp_set_num_threads")) {
        reinterpret_cast<SetNumThreads>(symbol)(1);
    }
}

} // namespace

struct CMidiSynth::CImpl {
    // Declared in this order so that the player goes before the synth and
    // the synth before its settings.
    FluidSettingsPtr settings;
    FluidSynthPtr synth;
    FluidPlayerPtr player;

    SongEndFunc onEnd = nullptr;
    void* endContext = nullptr;
    bool endReported = false;
    // The song's length in ticks, taken once the player has loaded it: the
    // library counts it by walking every event of every track, too slow
    // for each tick.
    int totalTicks = -1;

    static int onTick(void* self, int tick);
};

int CMidiSynth::CImpl::onTick(void* self, int tick) {
    // The player calls this as its position advances; the song's musical
    // end is its last tick, reached well before the player itself winds
    // down (it waits for every note and the reverb to die away).
    auto* impl = static_cast<CImpl*>(self);
    if (impl->totalTicks < 0) {
        impl->totalTicks = fluidLibrary()->fluid_player_get_total_ticks(impl->player.get());
    }
    if (!impl->endReported && tick >= impl->totalTicks) {
        impl->endReported = true;
        if (impl->onEnd != nullptr) {
            impl->onEnd(impl->endContext);
        }
    }
    return FLUID_OK;
}

CMidiSynth::CMidiSynth() : impl(std::make_unique<CImpl>()) {}

CMidiSynth::~CMidiSynth() = default;

bool CMidiSynth::create(int sampleRate) {
    impl->player.reset();
    impl->synth.reset();
    impl->settings.reset();
    const CFluidLibrary* fluid = fluidLibrary();
    if (fluid == nullptr) {
        return false;
    }
    routeLibraryLog(*fluid);
    impl->settings.reset(fluid->new_fluid_settings());
    fluid_settings_t* settings = impl->settings.get();
    if (settings == nullptr) {
        return false;
    }
    fluid->fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    fluid->fluid_settings_setnum(settings, "synth.gain", Gain);
    fluid->fluid_settings_setint(settings, "synth.polyphony", Polyphony);
    // Song time follows the rendered samples, not the wall clock.
    fluid->fluid_settings_setstr(settings, "player.timing-source", "sample");
    impl->synth.reset(fluid->new_fluid_synth(settings));
    return impl->synth != nullptr;
}

bool CMidiSynth::loadSoundFont(const std::string& path, std::span<const std::uint8_t> song) {
    if (!impl->synth || path.empty()) {
        return false;
    }
    const CFluidLibrary& fluid = *fluidLibrary();
    loadOnThisThreadOnly(fluid);
    // The song uses a handful of the General MIDI set's presets: the others
    // would hold several megabytes of samples for nothing. The file is
    // mapped for its structure, and the samples the subset keeps are read
    // from the file, so the rest never comes into memory.
    std::optional<std::vector<std::uint8_t>> subset;
    {
        const CMappedFile file(path);
        subset = makeSoundFontSubsetForSong(
            file.bytes(), song,
            [&file](std::span<const std::uint8_t> part, std::uint8_t* to) { return file.read(part, to); });
    }
    if (subset &&
        loadSoundFontFromMemory(impl->synth.get(), impl->settings.get(), *subset, true) != FLUID_FAILED) {
        return true;
    }
    return fluid.fluid_synth_sfload(impl->synth.get(), path.c_str(), 1) != FLUID_FAILED;
}

bool CMidiSynth::isCreated() const {
    return impl->synth != nullptr;
}

bool CMidiSynth::startSong(const std::vector<std::uint8_t>& song, SongEndFunc onEnd, void* context) {
    stopSong();
    fluid_synth_t* synth = impl->synth.get();
    if (synth == nullptr) {
        return false;
    }
    const CFluidLibrary& fluid = *fluidLibrary();
    // A fresh player for every play: it starts at tick 0 with a clean
    // synthesiser, however far the previous one had come.
    fluid.fluid_synth_system_reset(synth);
    impl->player.reset(fluid.new_fluid_player(synth));
    fluid_player_t* player = impl->player.get();
    if (player == nullptr) {
        return false;
    }
    impl->onEnd = onEnd;
    impl->endContext = context;
    impl->endReported = false;
    impl->totalTicks = -1;
    if (fluid.fluid_player_add_mem(player, song.data(), song.size()) != FLUID_OK ||
        fluid.fluid_player_set_tick_callback(player, &CImpl::onTick, impl.get()) != FLUID_OK ||
        fluid.fluid_player_play(player) != FLUID_OK) {
        impl->player.reset();
        return false;
    }
    return true;
}

void CMidiSynth::stopSong() {
    impl->player.reset();
    impl->onEnd = nullptr;
    impl->endContext = nullptr;
    if (impl->synth) {
        fluidLibrary()->fluid_synth_all_sounds_off(impl->synth.get(), -1);
    }
}

void CMidiSynth::render(std::int16_t* samples, int frameCount) {
    if (!impl->synth) {
        std::memset(samples, 0, sizeof(std::int16_t) * 2 * static_cast<std::size_t>(frameCount));
        return;
    }
    fluidLibrary()->fluid_synth_write_s16(impl->synth.get(), frameCount, samples, 0, 2, samples, 1, 2);
}

} // namespace platform
