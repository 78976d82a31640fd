#include "platform/audio/fluidsynth/MemorySoundFont.h"

#include "platform/audio/fluidsynth/FluidLibrary.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace platform {

namespace {

// The library opens a soundfont by name through its loader's callbacks.
// Names of this prefix are looked up here, among the soundfonts being
// loaded from memory; any other name opens nothing, so that the library
// goes on to its own file loader. Each load gets a name of its own: the
// library shares loaded sample data between soundfonts of the same name.
constexpr const char* NamePrefix = "vk-memory-soundfont:";

std::mutex registryMutex;
std::map<std::string, std::span<const std::uint8_t>>& registry() {
    static std::map<std::string, std::span<const std::uint8_t>> loads;
    return loads;
}
std::atomic<unsigned long long> nextLoad{1};

struct CHandle {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

void* openMemory(const char* name) {
    std::lock_guard<std::mutex> lock(registryMutex);
    const auto found = registry().find(name);
    if (found == registry().end()) {
        return nullptr;
    }
    return new CHandle{found->second, 0};
}

int readMemory(void* buffer, fluid_long_long_t count, void* handle) {
    auto* h = static_cast<CHandle*>(handle);
    if (count < 0 || static_cast<unsigned long long>(count) > h->bytes.size() - h->position) {
        return FLUID_FAILED;
    }
    const auto length = static_cast<std::size_t>(count);
    if (length > 0) {
        std::memcpy(buffer, h->bytes.data() + h->position, length);
    }
    h->position += length;
    return FLUID_OK;
}

int seekMemory(void* handle, fluid_long_long_t offset, int origin) {
    auto* h = static_cast<CHandle*>(handle);
    long long base = 0;
    if (origin == SEEK_CUR) {
        base = static_cast<long long>(h->position);
    } else if (origin == SEEK_END) {
        base = static_cast<long long>(h->bytes.size());
    } else if (origin != SEEK_SET) {
        return FLUID_FAILED;
    }
    const long long target = base + offset;
    if (target < 0 || static_cast<unsigned long long>(target) > h->bytes.size()) {
        return FLUID_FAILED;
    }
    h->position = static_cast<std::size_t>(target);
    return FLUID_OK;
}

fluid_long_long_t tellMemory(void* handle) {
    return static_cast<fluid_long_long_t>(static_cast<CHandle*>(handle)->position);
}

int closeMemory(void* handle) {
    delete static_cast<CHandle*>(handle);
    return FLUID_OK;
}

} // namespace

int loadSoundFontFromMemory(fluid_synth_t* synth, fluid_settings_t* settings,
                            std::span<const std::uint8_t> bytes, bool resetPresets) {
    const CFluidLibrary* fluid = fluidLibrary();
    if (fluid == nullptr || synth == nullptr || settings == nullptr) {
        return FLUID_FAILED;
    }
    fluid_sfloader_t* loader = fluid->new_fluid_defsfloader(settings);
    if (loader == nullptr) {
        return FLUID_FAILED;
    }
    fluid->fluid_sfloader_set_callbacks(loader, &openMemory, &readMemory, &seekMemory, &tellMemory,
                                        &closeMemory);
    // The synthesiser owns the loader from here on.
    fluid->fluid_synth_add_sfloader(synth, loader);

    const std::string name = NamePrefix + std::to_string(nextLoad++);
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        registry().emplace(name, bytes);
    }
    const int id = fluid->fluid_synth_sfload(synth, name.c_str(), resetPresets ? 1 : 0);
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        registry().erase(name);
    }
    return id;
}

} // namespace platform
