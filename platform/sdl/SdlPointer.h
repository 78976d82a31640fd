#pragma once

#include <SDL2/SDL.h>

#include "platform/WindowTypes.h"

// Where the pointer is on the screen now. SDL's own answer is kept from the
// last raw pointer event, which X servers without raw events never send, so
// under X11 the server is asked directly.
namespace platform::sdl {

Point globalPointer(SDL_Window* window);

} // namespace platform::sdl
