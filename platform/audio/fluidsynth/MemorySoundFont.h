#pragma once

#include <fluidsynth.h>

#include <cstdint>
#include <span>

namespace platform {

// Loads a soundfont held in memory into the synthesiser, as
// fluid_synth_sfload() loads a file: the library's soundfont id, or
// FLUID_FAILED. The bytes are copied during the call and may be released
// once it returns. Each call adds a small loader to the synthesiser (freed
// with it), so call it once for each soundfont a synthesiser loads.
int loadSoundFontFromMemory(fluid_synth_t* synth, fluid_settings_t* settings,
                            std::span<const std::uint8_t> bytes, bool resetPresets);

} // namespace platform
