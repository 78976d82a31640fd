#include "platform/audio/fluidsynth/AudioDevice.h"

#include "platform/os/PlayerNotice.h"
#include "platform/sdl/LibraryMessages.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <system_error>

namespace platform {

namespace {

constexpr int RequestedRate = 44100;
constexpr int Channels = 2;
// About 46 ms at 44.1 kHz: each period wakes the audio thread and brings the
// synthesiser back into the caches, so fewer, longer periods cost less; this
// is still short enough for a stop or a restart to be heard at once.
constexpr Uint16 BufferFrames = 2048;
constexpr const char* FallbackDriver = "dummy";
constexpr const char* RecordingDriver = "disk";

bool isCurrentDriver(const char* name) {
    const char* current = SDL_GetCurrentAudioDriver();
    return current != nullptr && std::strcmp(current, name) == 0;
}

// The player hears nothing when the dummy driver stands in: said once per process.
void tellNoSoundOutput() {
    static std::once_flag once;
    std::call_once(once, [] { tellPlayer("no sound output: the music is off"); });
}

} // namespace

CAudioDevice::~CAudioDevice() {
    close();
}

bool CAudioDevice::open(RenderFunc renderFunction, void* renderContext) {
    close();
    render = renderFunction;
    context = renderContext;
    if (!acquireSubsystem()) {
        return false;
    }
    if (isCurrentDriver(RecordingDriver)) {
        // The recording starts now and runs on, silent while suspended.
        // Should its device not open, the dummy driver takes over, and that
        // one is opened only while playing like any other.
        if (!openDeviceOrDummy(true)) {
            close();
            return false;
        }
        keepDevice = isCurrentDriver(RecordingDriver);
        if (!keepDevice) {
            closeDevice();
        }
        return true;
    }
    // The device opens at the first resume(); the rate is the one it is
    // going to open at: what the default output prefers, when the driver
    // can tell without opening it.
    SDL_AudioSpec preferred{};
    char* name = nullptr;
    const bool known = SDL_GetDefaultAudioInfo(&name, &preferred, 0) == 0 && preferred.freq > 0;
    SDL_free(name);
    rate = known ? preferred.freq : RequestedRate;
    return true;
}

void CAudioDevice::close() {
    finishClosing();
    closeDevice();
    keepDevice = false;
    rate = 0;
    if (subsystemHeld) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemHeld = false;
    }
}

bool CAudioDevice::resume() {
    if (!subsystemHeld) {
        return false;
    }
    finishClosing();
    if (device == 0 && !openDeviceOrDummy(false)) {
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void CAudioDevice::suspend() {
    if (device == 0) {
        return;
    }
    // Pausing takes the device's lock: once it returns the render function
    // is not running and is not called again.
    SDL_PauseAudioDevice(device, 1);
    if (keepDevice) {
        return;
    }
    finishClosing();
    const SDL_AudioDeviceID closing = device;
    device = 0;
    try {
        closer = std::thread([closing] { SDL_CloseAudioDevice(closing); });
    } catch (const std::system_error&) {
        SDL_CloseAudioDevice(closing);
    }
}

void CAudioDevice::lock() {
    if (device != 0) {
        SDL_LockAudioDevice(device);
    }
}

void CAudioDevice::unlock() {
    if (device != 0) {
        SDL_UnlockAudioDevice(device);
    }
}

bool CAudioDevice::acquireSubsystem() {
    // SDL's ALSA driver looks for a device as it starts, and alsa-lib
    // reports each step that fails on standard error unless told otherwise.
    sdl::routeAlsaMessages();
    // SDL counts subsystem references, so this pairs with the
    // SDL_QuitSubSystem in close() whoever else uses SDL.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        subsystemHeld = true;
        return true;
    }
    // No driver could start at all (or the one asked for by the
    // environment is not there): start the dummy driver instead. The
    // override is needed because the environment outranks a normal hint;
    // it only matters while the subsystem starts.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, FallbackDriver, SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    subsystemHeld = started;
    tellNoSoundOutput();
    return started;
}

bool CAudioDevice::switchToDummyDriver() {
    if (isCurrentDriver(FallbackDriver)) {
        return false;
    }
    // Restarts the running subsystem on the dummy driver (no device of ours
    // is open then); our subsystem reference stays as it is and the later
    // quit shuts this driver down.
    return SDL_AudioInit(FallbackDriver) == 0;
}

bool CAudioDevice::openDevice(bool anyRate) {
    SDL_AudioSpec wanted{};
    wanted.freq = anyRate ? RequestedRate : rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Channels;
    wanted.samples = BufferFrames;
    wanted.callback = &CAudioDevice::onAudio;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // The first open may take any rate the output prefers, the synthesiser
    // follows it; later opens keep that rate, SDL converting as needed, as
    // it does format and channel count. Opens paused.
    device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, anyRate ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0);
    if (device == 0) {
        return false;
    }
    rate = obtained.freq;
    return true;
}

bool CAudioDevice::openDeviceOrDummy(bool anyRate) {
    if (openDevice(anyRate)) {
        return true;
    }
    // The driver came up but has no usable output (no sound card, no
    // sound server): carry on with the dummy driver.
    tellNoSoundOutput();
    return switchToDummyDriver() && openDevice(anyRate);
}

void CAudioDevice::finishClosing() {
    if (closer.joinable()) {
        closer.join();
    }
}

void CAudioDevice::closeDevice() {
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
}

void CAudioDevice::onAudio(void* self, std::uint8_t* stream, int length) {
    auto* device = static_cast<CAudioDevice*>(self);
    const int frameCount = length / static_cast<int>(Channels * sizeof(std::int16_t));
    device->render(device->context, reinterpret_cast<std::int16_t*>(stream), frameCount);
}

} // namespace platform
