#include "platform/audio/MidiPlayer.h"

#include "platform/audio/MidiFileCheck.h"
#include "platform/audio/fluidsynth/AudioDevice.h"
#include "platform/audio/fluidsynth/MidiSynth.h"
#include "platform/audio/fluidsynth/SoundFontPath.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace platform {

namespace {

std::atomic<LParam> nextDeviceId{1};

// The shortest a pass through the song can be before it ends: a song of almost no length (a
// tempo of a microsecond a quarter note) would otherwise end, and be started over, many times a
// second for as long as the game runs.
constexpr int ShortestPassMilliseconds = 1000;

} // namespace

struct CMidiPlayer::CImpl {
    MciNotifySink sink;
    std::vector<std::string> soundFonts;
    std::vector<std::uint8_t> song;
    std::string fileProblem;
    LParam deviceId = 0;

    // Declared before the output so that it outlives the audio thread.
    std::unique_ptr<CMidiSynth> synth;
    std::thread loader;
    CAudioDevice output;

    // Guarded by the output's lock, read on the audio thread.
    bool synthReady = false;       // the loader has finished, the synth renders
    bool playing = false;          // a play is on whose notice is still due
    bool songEnded = false;        // the play has reached the song's musical end
    std::int64_t framesPlayed = 0; // rendered since the play started
    std::int64_t shortestPass = 0; // in frames of the output

    void startLoading();
    void finishLoading();
    void notify(WParam outcome);

    static void onRender(void* self, std::int16_t* samples, int frameCount);
    static void onSongEnd(void* self);
};

void CMidiPlayer::CImpl::startLoading() {
    // The instruments take about 100 ms to load; they are first needed at
    // the first play, so they load while the game starts up.
    const int sampleRate = output.sampleRate();
    auto load = [this, sampleRate] {
        if (synth->create(sampleRate)) {
            synth->loadSoundFont(findSoundFont(soundFonts), song);
        }
    };
    try {
        loader = std::thread(load);
    } catch (const std::system_error&) {
        load();
    }
}

void CMidiPlayer::CImpl::finishLoading() {
    if (!loader.joinable()) {
        return;
    }
    loader.join();
    CAudioLock lock(output);
    synthReady = synth->isCreated();
}

void CMidiPlayer::CImpl::notify(WParam outcome) {
    if (sink) {
        sink(MM_MCINOTIFY, outcome, deviceId);
    }
}

void CMidiPlayer::CImpl::onRender(void* self, std::int16_t* samples, int frameCount) {
    auto* impl = static_cast<CImpl*>(self);
    if (!impl->synthReady) {
        std::memset(samples, 0, sizeof(std::int16_t) * 2 * static_cast<std::size_t>(frameCount));
        return;
    }
    impl->synth->render(samples, frameCount);
    // The end is told once the song has reached it and the pass has lasted its shortest.
    impl->framesPlayed += frameCount;
    if (impl->playing && impl->songEnded && impl->framesPlayed >= impl->shortestPass) {
        impl->playing = false;
        impl->notify(MCI_NOTIFY_SUCCESSFUL);
    }
}

void CMidiPlayer::CImpl::onSongEnd(void* self) {
    // On the audio thread, inside onRender.
    static_cast<CImpl*>(self)->songEnded = true;
}

CMidiPlayer::CMidiPlayer(MciNotifySink sink) : CMidiPlayer(std::move(sink), defaultSoundFontPaths()) {}

CMidiPlayer::CMidiPlayer(MciNotifySink sink, std::vector<std::string> soundFonts)
    : impl(std::make_unique<CImpl>()) {
    impl->sink = std::move(sink);
    impl->soundFonts = std::move(soundFonts);
}

CMidiPlayer::~CMidiPlayer() {
    close();
}

void CMidiPlayer::setNoticeSink(MciNotifySink sink) {
    CAudioLock lock(impl->output);
    impl->sink = std::move(sink);
}

bool CMidiPlayer::open(const std::string& path) {
    close();
    impl->fileProblem = readMidiFile(path, impl->song);
    if (!impl->fileProblem.empty()) {
        impl->song.clear();
        return false;
    }
    impl->synth = std::make_unique<CMidiSynth>();
    if (!impl->output.open(&CImpl::onRender, impl.get())) {
        impl->synth.reset();
        impl->song.clear();
        return false;
    }
    impl->deviceId = nextDeviceId++;
    impl->shortestPass = std::int64_t{impl->output.sampleRate()} * ShortestPassMilliseconds / 1000;
    impl->startLoading();
    return true;
}

void CMidiPlayer::playFromStart() {
    if (!isOpen()) {
        return;
    }
    impl->finishLoading();
    bool started = false;
    {
        CAudioLock lock(impl->output);
        if (impl->playing) {
            impl->playing = false;
            impl->notify(MCI_NOTIFY_SUPERSEDED);
        }
        impl->songEnded = false;
        impl->framesPlayed = 0;
        started = impl->synthReady && impl->synth->startSong(impl->song, &CImpl::onSongEnd, impl.get());
        impl->playing = started;
    }
    if (!started) {
        impl->output.suspend();
    } else if (!impl->output.resume()) {
        // No output opens any more: nothing renders, so no end can come.
        // No device is open, so the audio thread is gone.
        impl->playing = false;
    }
}

void CMidiPlayer::stop() {
    if (!isOpen()) {
        return;
    }
    {
        CAudioLock lock(impl->output);
        if (impl->synthReady) {
            impl->synth->stopSong();
        }
        if (impl->playing) {
            impl->playing = false;
            impl->notify(MCI_NOTIFY_ABORTED);
        }
    }
    // A stopped player renders nothing: the output is released, so an idle
    // game has no audio thread waking to write silence.
    impl->output.suspend();
}

void CMidiPlayer::close() {
    if (!isOpen()) {
        return;
    }
    if (impl->loader.joinable()) {
        impl->loader.join();
    }
    {
        CAudioLock lock(impl->output);
        if (impl->playing) {
            impl->playing = false;
            impl->notify(MCI_NOTIFY_ABORTED);
        }
    }
    impl->output.close();
    impl->synthReady = false;
    impl->synth.reset();
    impl->song.clear();
    impl->deviceId = 0;
}

const std::string& CMidiPlayer::fileProblem() const {
    return impl->fileProblem;
}

bool CMidiPlayer::isOpen() const {
    return impl->deviceId != 0;
}

LParam CMidiPlayer::deviceId() const {
    return impl->deviceId;
}

} // namespace platform
