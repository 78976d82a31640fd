#include "platform/AudioDevice.h"

#include <SDL.h>

#include <cstring>

namespace platform {

namespace {

constexpr int kRequestedRate = 44100;
constexpr int kChannels = 2;
constexpr Uint16 kBufferFrames = 1024; // about 23 ms at 44.1 kHz
constexpr const char* kFallbackDriver = "dummy";

} // namespace

CAudioDevice::~CAudioDevice() {
    close();
}

bool CAudioDevice::open(RenderFunc render, void* context) {
    close();
    render_ = render;
    context_ = context;
    if (!acquireSubsystem()) {
        return false;
    }
    if (openDevice()) {
        return true;
    }
    // The driver came up but has no usable output (no sound card, no
    // sound server): carry on with the dummy driver.
    if (switchToDummyDriver() && openDevice()) {
        return true;
    }
    close();
    return false;
}

void CAudioDevice::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    sampleRate_ = 0;
    if (subsystemHeld_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemHeld_ = false;
    }
}

void CAudioDevice::setPaused(bool paused) {
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    }
}

void CAudioDevice::lock() {
    if (device_ != 0) {
        SDL_LockAudioDevice(device_);
    }
}

void CAudioDevice::unlock() {
    if (device_ != 0) {
        SDL_UnlockAudioDevice(device_);
    }
}

bool CAudioDevice::acquireSubsystem() {
    // SDL counts subsystem references, so this pairs with the
    // SDL_QuitSubSystem in close() whoever else uses SDL.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        subsystemHeld_ = true;
        return true;
    }
    // No driver could start at all (or the one asked for by the
    // environment is not there): start the dummy driver instead. The
    // override is needed because the environment outranks a normal hint;
    // it only matters while the subsystem starts.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, kFallbackDriver, SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    subsystemHeld_ = started;
    return started;
}

bool CAudioDevice::switchToDummyDriver() {
    const char* current = SDL_GetCurrentAudioDriver();
    if (current != nullptr && std::strcmp(current, kFallbackDriver) == 0) {
        return false;
    }
    // Restarts the running subsystem on the dummy driver; our subsystem
    // reference stays as it is and the later quit shuts this driver down.
    return SDL_AudioInit(kFallbackDriver) == 0;
}

bool CAudioDevice::openDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = kRequestedRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &CAudioDevice::onAudio;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Any rate the output prefers is fine, the synthesiser follows it; SDL
    // converts format and channel count.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        return false;
    }
    sampleRate_ = obtained.freq;
    return true;
}

void CAudioDevice::onAudio(void* self, std::uint8_t* stream, int length) {
    auto* device = static_cast<CAudioDevice*>(self);
    const int frameCount = length / static_cast<int>(kChannels * sizeof(std::int16_t));
    device->render_(device->context_, reinterpret_cast<std::int16_t*>(stream), frameCount);
}

} // namespace platform
