/*
 * Fills in environment defaults for the window, font and sound libraries; the zero passed to
 * setenv keeps a variable that already exists, even one set to an empty string.
 */
#include "platform/sdl/LibraryEnvironment.h"

#include "platform/os/DebugSink.h"

#include <cstdlib>

namespace platform::sdl {

namespace {

constexpr const char* WindowClass = "varnel-kodrax";

void setUnlessSet(const char* name, const char* value) {
    ::setenv(name, value, 0);
}

} // namespace

void setLibraryEnvironment() {
    setUnlessSet("SDL_VIDEO_X11_WMCLASS", WindowClass);
    setUnlessSet("SDL_VIDEO_WAYLAND_WMCLASS", WindowClass);
    setUnlessSet("FC_LANG", "en");
    if (!debugOutputEnabled()) {
        setUnlessSet("PIPEWIRE_DEBUG", "0");
    }
}

} // namespace platform::sdl
