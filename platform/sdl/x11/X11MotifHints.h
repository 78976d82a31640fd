#pragma once

#include <SDL2/SDL.h>

#include "platform/sdl/x11/X11BareDecoration.h"

// What a window without a caption asks of the window manager, under X11
// through the Motif window-manager hints that managers read for decorations:
// a border with resize handles and no title bar, or no decoration at all.
// Other video drivers have no such hints; the calls then do nothing.
namespace platform::sdl {

// Replaces the decoration SDL asked for a borderless window. A border comes
// with the functions to move, resize, minimise, maximise and close.
void setBareFrameHints(SDL_Window* window, BareDecoration decoration);

// Asks for the manager's whole frame, caption included; false where there are
// no such hints. SDL's own change of the decoration gives the window the
// focus itself, unasked for by the manager, and some managers then hand the
// focus to another window.
bool setCaptionFrameHints(SDL_Window* window);

// Whether the system event is the X release of the left button over window.
bool isLeftButtonRelease(const SDL_Event& event, SDL_Window* window);

// Asks the window manager to drop a move or resize it was asked to begin for
// the window and may not have begun yet.
void cancelManagerMoveResize(SDL_Window* window);

} // namespace platform::sdl
