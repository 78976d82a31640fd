// Feeds arbitrary bytes to the soundfont subsetter as a song and a
// soundfont. The first byte says where the song ends (in 1/256ths of the
// rest); the remainder is the soundfont. Every read is checked by the
// sanitizers; a subset that is made must itself be a soundfont the
// subsetter accepts, with the same requests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/audio/fluidsynth/SoundFontSubset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const std::size_t songSize = rest.size() * data[0] / 256;
    const auto song = rest.first(songSize);
    const auto soundFont = rest.subspan(songSize);

    auto requests = platform::songPresetRequests(song);
    if (!requests) {
        // The soundfont side is still exercised, with the power-on presets.
        requests = std::vector<platform::CPresetRequest>{{0, 0, false}, {128, 0, true}};
    }
    const auto subset = platform::makeSoundFontSubset(soundFont, *requests);
    if (subset && !platform::makeSoundFontSubset(*subset, *requests)) {
        std::abort();
    }
    return 0;
}
