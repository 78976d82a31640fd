#pragma once

#include "platform/window/WindowMessages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Receives the music notice as (MM_MCINOTIFY, outcome, device id).
using MciNotifySink = std::function<void(std::uint32_t message, WParam wParam, LParam lParam)>;

// The game's music device: one MIDI file, played from its start to its end,
// with a notice when a play ends. Failures are silent: a missing or invalid
// file, a missing soundfont or no audio output leave a player that does
// nothing audible, and the game goes on unchanged.
//
// Notices go to the sink as (MM_MCINOTIFY, outcome, deviceId()):
//  - MCI_NOTIFY_SUCCESSFUL when the song reaches its musical end by itself;
//    this call comes from the audio thread;
//  - MCI_NOTIFY_SUPERSEDED when playFromStart() cuts a play short, and
//    MCI_NOTIFY_ABORTED when stop() or close() does; these come from the
//    thread making that call, before it returns.
// The sink is called with the audio output locked: it must only hand the
// notice on (post it to a queue), never call back into the player. Once
// stop(), playFromStart() or close() has returned, no notice of the play it
// ended can follow.
//
// All operations are meant for one thread (the UI thread).
class CMidiPlayer {
public:
    explicit CMidiPlayer(MciNotifySink sink = {});
    // soundFonts: candidate soundfont files, the first readable one is used.
    CMidiPlayer(MciNotifySink sink, std::vector<std::string> soundFonts);
    ~CMidiPlayer();
    CMidiPlayer(const CMidiPlayer&) = delete;
    CMidiPlayer& operator=(const CMidiPlayer&) = delete;

    void setNoticeSink(MciNotifySink sink);

    // Opens a MIDI file (a relative path is taken from the current
    // directory) and gets the output ready without playing. The
    // instruments load in the background, so this returns quickly. False
    // when the file is missing or not a MIDI file; the player then stays
    // closed and every other operation does nothing.
    bool open(const std::string& path);

    // Seeks to the very start and plays to the end, also while playing.
    // The first play waits for the instruments to finish loading.
    void playFromStart();

    // Stops where the music is, silencing it at once.
    void stop();

    // Stops and releases the file and the output.
    void close();

    bool isOpen() const;

    // Why the last open found no song in its file, as a line that names the file ("cannot read
    // bgm.mid: No such file or directory", "bgm.mid is empty"); empty when the file was a whole
    // MIDI file (a missing soundfont or audio output is no problem of the file).
    const std::string& fileProblem() const;

    // The id that names this device in its notices; 0 while closed.
    LParam deviceId() const;

private:
    struct CImpl;
    std::unique_ptr<CImpl> impl;
};

} // namespace platform
