#pragma once

#include "platform/audio/fluidsynth/FluidLibrary.h"

#include <memory>

namespace platform {

// FluidSynth objects owned by one pointer each, freed with their own calls. Such an object
// exists only once the library has been loaded.
struct CFluidDeleter {
    void operator()(fluid_settings_t* settings) const { fluidLibrary()->delete_fluid_settings(settings); }
    void operator()(fluid_synth_t* synth) const { fluidLibrary()->delete_fluid_synth(synth); }
    void operator()(fluid_player_t* player) const { fluidLibrary()->delete_fluid_player(player); }
};
using FluidSettingsPtr = std::unique_ptr<fluid_settings_t, CFluidDeleter>;
using FluidSynthPtr = std::unique_ptr<fluid_synth_t, CFluidDeleter>;
using FluidPlayerPtr = std::unique_ptr<fluid_player_t, CFluidDeleter>;

} // namespace platform
