#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// A preset a song asks for on one channel: the bank and program in force at
// a program change (or a channel's power-on choice), and whether the
// channel is the drum channel, which falls back differently when the
// soundfont lacks the preset.
struct CPresetRequest {
    int bank = 0;
    int program = 0;
    bool drum = false;
    bool operator==(const CPresetRequest&) const = default;
};

// Every preset a Standard MIDI File can select when the synthesiser plays
// it with General MIDI channel roles and GS-style bank select (controller
// 0 on a melodic channel; controller 32 and the drum channel's bank select
// are ignored). Empty when the file cannot be read exactly that way: a
// malformed or unknown structure, system exclusive messages (which can
// reset the synthesiser or turn a channel into a drum channel), port
// changes, or running status after a non-channel message.
std::optional<std::vector<CPresetRequest>> songPresetRequests(std::span<const std::uint8_t> song);

// Copies part of a soundfont (a span of the soundFont given) to the place given; false when it
// cannot. Without one the bytes are copied from memory; a caller whose soundFont is a mapped file
// can read the sample data from the file instead, so that the mapping's pages never become
// resident.
using SoundFontCopy = std::function<bool(std::span<const std::uint8_t> part, std::uint8_t* to)>;

// A soundfont holding only the presets that the requests resolve to in
// soundFont, following the synthesiser's substitution for missing presets
// (a missing drum preset falls back to drum program 0, a missing melodic
// one to bank 0 of the same program and then to bank 0 program 0), the
// instruments those presets use and the samples those instruments use,
// with each sample's data, loop points and guard points kept. Empty when
// soundFont is not a well-formed soundfont this can copy exactly.
std::optional<std::vector<std::uint8_t>> makeSoundFontSubset(std::span<const std::uint8_t> soundFont,
                                                             const std::vector<CPresetRequest>& requests,
                                                             const SoundFontCopy& copySamples = {});

// Both steps for a song: empty whenever either gives up, and the caller
// then loads the whole soundfont.
std::optional<std::vector<std::uint8_t>> makeSoundFontSubsetForSong(std::span<const std::uint8_t> soundFont,
                                                                    std::span<const std::uint8_t> song,
                                                                    const SoundFontCopy& copySamples = {});

} // namespace platform
