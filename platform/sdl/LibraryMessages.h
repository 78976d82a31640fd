#pragma once

// The libraries under this backend write lines of their own to standard error: alsa-lib while SDL
// looks for an audio device, GLib under the synthesiser and its soundfont loader, PipeWire, and
// fontconfig. The player sees none of them. With the debug switch they go to the debug output
// where the library lets a program take its messages (alsa-lib, GLib; the synthesiser's own log is
// routed where it is loaded), and to standard error from the library itself where it has only an
// environment switch (PipeWire; see LibraryEnvironment.h).
namespace platform::sdl {

// alsa-lib's messages go to the debug output from now on. Call before SDL's audio starts; it
// loads alsa-lib, which stays loaded (SDL's ALSA driver loads the same one), and does nothing
// where alsa-lib is not installed. Once per process; safe from any thread.
void routeAlsaMessages();

// GLib's messages that have no handler of their own go to the debug output from now on. library is
// the handle of a loaded library that brings GLib with it; nothing happens when it does not.
// Once per process; safe from any thread.
void routeGLibMessages(void* library);

} // namespace platform::sdl
