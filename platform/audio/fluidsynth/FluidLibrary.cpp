#include "platform/audio/fluidsynth/FluidLibrary.h"

#include <dlfcn.h>

namespace platform {

namespace {

CFluidLibrary* load() {
    static CFluidLibrary library;
    // Kept for the process's life: the audio thread may render until the very end.
    library.handle = dlopen(VK_FLUIDSYNTH_LIBRARY, RTLD_LAZY | RTLD_LOCAL);
    if (library.handle == nullptr) {
        return nullptr;
    }
    bool complete = true;
#define VK_FLUID_RESOLVE(name)                                                                               \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(library.handle, #name));                   \
    complete = complete && library.name != nullptr;
    VK_FLUID_FUNCTIONS(VK_FLUID_RESOLVE)
#undef VK_FLUID_RESOLVE
    return complete ? &library : nullptr;
}

} // namespace

const CFluidLibrary* fluidLibrary() {
    static const CFluidLibrary* const library = load();
    return library;
}

} // namespace platform
