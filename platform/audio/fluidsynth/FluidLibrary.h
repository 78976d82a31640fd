#pragma once

#include <fluidsynth.h>

namespace platform {

// The FluidSynth functions the music uses, found in the library when music is first made
// rather than when the program starts: the library brings some thirty others with it, whose
// loading and set-up would otherwise delay the first picture. Each pointer has the name and
// type of the library's own function.
#define VK_FLUID_FUNCTIONS(F)                                                                                \
    F(new_fluid_settings)                                                                                    \
    F(delete_fluid_settings)                                                                                 \
    F(fluid_settings_setnum)                                                                                 \
    F(fluid_settings_setint)                                                                                 \
    F(fluid_settings_setstr)                                                                                 \
    F(new_fluid_synth)                                                                                       \
    F(delete_fluid_synth)                                                                                    \
    F(fluid_synth_sfload)                                                                                    \
    F(fluid_synth_add_sfloader)                                                                              \
    F(fluid_synth_system_reset)                                                                              \
    F(fluid_synth_all_sounds_off)                                                                            \
    F(fluid_synth_write_s16)                                                                                 \
    F(new_fluid_defsfloader)                                                                                 \
    F(fluid_sfloader_set_callbacks)                                                                          \
    F(new_fluid_player)                                                                                      \
    F(delete_fluid_player)                                                                                   \
    F(fluid_player_add_mem)                                                                                  \
    F(fluid_player_set_tick_callback)                                                                        \
    F(fluid_player_get_total_ticks)                                                                          \
    F(fluid_player_play)                                                                                     \
    F(fluid_set_log_function)

struct CFluidLibrary {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is a declarator's name.
#define VK_FLUID_POINTER(name) decltype(&::name) name = nullptr;
    VK_FLUID_FUNCTIONS(VK_FLUID_POINTER)
#undef VK_FLUID_POINTER
    void* handle = nullptr;
};

// The library, loaded by the first call from whichever thread; later calls return the same.
// Null when it cannot be loaded or lacks one of the functions: the music is then silent.
const CFluidLibrary* fluidLibrary();

} // namespace platform
