#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A General MIDI synthesiser playing one Standard MIDI File at a time,
// rendered on demand into 16-bit stereo frames. The song's time runs on the
// rendered samples, so events and the end of the song fall on exact sample
// positions of the output. Not thread-safe: the owner serialises calls.
class CMidiSynth {
public:
    // Called from within render() when the song reaches its last tick.
    using SongEndFunc = void (*)(void* context);

    CMidiSynth();
    ~CMidiSynth();
    CMidiSynth(const CMidiSynth&) = delete;
    CMidiSynth& operator=(const CMidiSynth&) = delete;

    // Makes the synthesiser for the given output rate; false on failure.
    bool create(int sampleRate);
    // Loads the instruments (slow: the General MIDI set takes ~100 ms).
    // Without them songs still run, silently. Given the song to be played,
    // only the presets it can select are loaded, when the song and the
    // soundfont allow that exactly; otherwise the whole soundfont is.
    bool loadSoundFont(const std::string& path, std::span<const std::uint8_t> song = {});
    bool isCreated() const;

    // Plays the song from its first tick, cutting off whatever sounded.
    bool startSong(const std::vector<std::uint8_t>& song, SongEndFunc onEnd, void* context);
    // Ends the song at once, silencing every note.
    void stopSong();

    // Fills frameCount interleaved stereo frames, advancing the song.
    void render(std::int16_t* samples, int frameCount);

private:
    struct CImpl;
    std::unique_ptr<CImpl> impl;
};

} // namespace platform
