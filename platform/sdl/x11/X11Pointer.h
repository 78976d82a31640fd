#pragma once

#include <SDL2/SDL.h>

#include <optional>

#include "platform/window/WindowTypes.h"

// Where the pointer is on the screen now. SDL's own answer is kept from the
// last raw pointer event, which X servers without raw events never send, so
// under X11 the server is asked directly.
namespace platform::sdl {

Point globalPointer(SDL_Window* window);

// Where the pointer was on the screen when the X event behind a system event
// happened (a press, release, motion, entry or exit); none for other events.
// The mouse event SDL makes of it comes next, so a pointer read late still
// gets the position of its own moment.
std::optional<Point> pointerOfSystemEvent(const SDL_Event& event);

} // namespace platform::sdl
