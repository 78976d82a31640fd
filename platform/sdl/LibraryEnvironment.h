#pragma once

namespace platform::sdl {

// Sets what the libraries under this backend read from the environment; call after the debug
// switch is set, before any of them is loaded and while the program has one thread (it changes
// the environment). A variable the user has set is kept.
// - SDL_VIDEO_X11_WMCLASS and SDL_VIDEO_WAYLAND_WMCLASS=varnel-kodrax: the window's class (X11)
//   and application id (Wayland), which the desktop entry's StartupWMClass names so that a dock
//   finds the entry of the running window, whatever the program file is called.
// - FC_LANG=en: fontconfig takes the language of the texts (ours are English) from it instead of
//   from the locale's name, which it would otherwise parse, warning on standard error about a name
//   that is no language tag (LC_ALL=invalid).
// - PIPEWIRE_DEBUG=0 unless the debug switch is on: PipeWire's client library logs to standard
//   error, for example when it finds no configuration.
void setLibraryEnvironment();

} // namespace platform::sdl
