#pragma once

#include <cstdint>
#include <thread>

namespace platform {

// An audio output on SDL: 16-bit interleaved stereo, filled by a render
// function on SDL's audio thread. Holds its own reference to SDL's audio
// subsystem, so it works beside any other SDL user. When no real output can
// be opened it falls back to SDL's dummy driver, which still pulls samples
// at the output rate, so whatever is timed by the rendering keeps its pace.
//
// SDL's audio thread runs for as long as a device is open, paused or not,
// waking every buffer to write silence. So the device is only open while
// the output plays: resume() opens it, suspend() closes it. The one
// exception is SDL's disk driver, a test output that records to a file: it
// truncates the file at every open, so its device opens with open() and
// stays open (paused while suspended), keeping one continuous recording.
class CAudioDevice {
public:
    // Called on the audio thread with the device locked: fill frameCount
    // stereo frames (2 x frameCount samples).
    using RenderFunc = void (*)(void* context, std::int16_t* samples, int frameCount);

    CAudioDevice() = default;
    ~CAudioDevice();
    CAudioDevice(const CAudioDevice&) = delete;
    CAudioDevice& operator=(const CAudioDevice&) = delete;

    // Gets the output ready, suspended, and fixes its rate; false when not
    // even the dummy driver starts.
    bool open(RenderFunc renderFunction, void* renderContext);
    void close();
    bool isOpen() const { return subsystemHeld; }

    // The output rate in frames per second; 0 while closed. It stays the
    // same across suspend() and resume().
    int sampleRate() const { return rate; }

    // Starts the render function (opening the device, falling back to the
    // dummy driver when it cannot open); false when no device opens.
    bool resume();
    // Stops the render function; once this returns it is not called again
    // until the next resume(). Closes the device (see above) in the
    // background: closing waits for SDL's audio thread to end, up to a few
    // buffers, which the caller need not wait for.
    void suspend();

    // Keeps the render function from running between lock and unlock
    // (recursive; does nothing while no device is open, as then the render
    // function does not run). Not to be held across resume() or suspend().
    void lock();
    void unlock();

private:
    bool acquireSubsystem();
    bool switchToDummyDriver();
    bool openDevice(bool anyRate);
    bool openDeviceOrDummy(bool anyRate);
    void closeDevice();
    void finishClosing();
    static void onAudio(void* self, std::uint8_t* stream, int length);

    RenderFunc render = nullptr;
    void* context = nullptr;
    bool subsystemHeld = false;
    bool keepDevice = false;
    std::uint32_t device = 0;
    int rate = 0;
    // Closes a suspended device; joined before any other call into SDL's
    // audio, so SDL's device list is only ever touched by one thread.
    std::thread closer;
};

// Locks a CAudioDevice for the scope.
class CAudioLock {
public:
    explicit CAudioLock(CAudioDevice& locked) : device(locked) { device.lock(); }
    ~CAudioLock() { device.unlock(); }
    CAudioLock(const CAudioLock&) = delete;
    CAudioLock& operator=(const CAudioLock&) = delete;

private:
    CAudioDevice& device;
};

} // namespace platform
