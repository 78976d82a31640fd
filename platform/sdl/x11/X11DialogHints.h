#pragma once

#include <SDL2/SDL.h>

namespace platform::sdl {

// Tells the window manager that a window is a dialog of its owner: transient for the owner
// (which managers centre it over and keep it above), of the dialog window type, and with the
// Motif hints of a window that can only be moved and closed, with a title bar and a border
// (managers that follow them give it no minimise or maximise button; openbox keeps its buttons). Call it
// before the window is first shown: managers read these hints when they take a window on. A null owner leaves
// the window without one. Outside X11 only the owner is told, as far as SDL can.
void markAsDialog(SDL_Window* dialog, SDL_Window* owner);

} // namespace platform::sdl
