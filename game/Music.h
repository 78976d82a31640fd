#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/audio/MidiPlayer.h"
#include "platform/window/WindowTypes.h"

// The game's background music device: one MIDI file, opened once, played from its start with a
// notice (MM_MCINOTIFY) to a window when a play ends, stopped, closed. Every failure leaves the
// game silent; a file that cannot be played is told to the player once, at the first play.
// All operations are called on the UI thread.
class CMusicDevice {
public:
    virtual ~CMusicDevice() = default;
    // Opens the file (a relative path is taken from the current directory); nothing plays yet.
    virtual void open(const std::string& path) = 0;
    // Back to the start and play to the end; the end of the play is reported to notifyWindow.
    virtual void restart(platform::WindowHandle notifyWindow) = 0;
    // Stops where the music is.
    virtual void stop() = 0;
    // Releases the device; it is not used afterwards.
    virtual void close() = 0;
};

// The music device over the platform's MIDI player. The player reports the end of a play from
// its audio thread; the notice is only posted to the window, so that it reaches the game through
// the message queue on the UI thread.
class CMidiMusic : public CMusicDevice {
public:
    CMidiMusic();
    ~CMidiMusic() override;
    CMidiMusic(const CMidiMusic&) = delete;
    CMidiMusic& operator=(const CMidiMusic&) = delete;

    void open(const std::string& path) override;
    void restart(platform::WindowHandle notifyWindow) override;
    void stop() override;
    void close() override;

private:
    // Why the file cannot be played, until it has been told.
    std::string untoldProblem;
    // Read by the audio thread when it posts a notice.
    std::atomic<platform::WindowHandle> notifyTarget{nullptr};
    platform::CMidiPlayer player;
};

// The device the game uses unless it is given another one.
std::unique_ptr<CMusicDevice> makeDefaultMusicDevice();
