#pragma once

#include <cstdint>

namespace platform {

// An audio output on SDL: 16-bit interleaved stereo, filled by a render
// function on SDL's audio thread. Holds its own reference to SDL's audio
// subsystem, so it works beside any other SDL user. When no real output can
// be opened it falls back to SDL's dummy driver, which still pulls samples
// at the output rate, so whatever is timed by the rendering keeps its pace.
class CAudioDevice {
public:
    // Called on the audio thread with the device locked: fill frameCount
    // stereo frames (2 x frameCount samples).
    using RenderFunc = void (*)(void* context, std::int16_t* samples, int frameCount);

    CAudioDevice() = default;
    ~CAudioDevice();
    CAudioDevice(const CAudioDevice&) = delete;
    CAudioDevice& operator=(const CAudioDevice&) = delete;

    // Opens the output paused; false when not even the dummy driver opens.
    bool open(RenderFunc render, void* context);
    void close();
    bool isOpen() const { return device_ != 0; }

    // The output rate in frames per second; 0 while closed.
    int sampleRate() const { return sampleRate_; }

    void setPaused(bool paused);

    // Keeps the render function from running between lock and unlock
    // (recursive; does nothing while closed).
    void lock();
    void unlock();

private:
    bool acquireSubsystem();
    bool switchToDummyDriver();
    bool openDevice();
    static void onAudio(void* self, std::uint8_t* stream, int length);

    RenderFunc render_ = nullptr;
    void* context_ = nullptr;
    bool subsystemHeld_ = false;
    std::uint32_t device_ = 0;
    int sampleRate_ = 0;
};

// Locks a CAudioDevice for the scope.
class CAudioLock {
public:
    explicit CAudioLock(CAudioDevice& device) : device_(device) { device_.lock(); }
    ~CAudioLock() { device_.unlock(); }
    CAudioLock(const CAudioLock&) = delete;
    CAudioLock& operator=(const CAudioLock&) = delete;

private:
    CAudioDevice& device_;
};

} // namespace platform
