#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/draw/Surface.h"
#include "platform/window/WindowTypes.h"

// What the X server itself says of an SDL window, where SDL's own figures can
// be wrong: a window manager that keeps another size than the one asked (a
// tiling manager) answers with a configure notice of the size it keeps, which
// SDL drops when it repeats the last size SDL saw. Without X11 there is
// nothing to say.
namespace platform::sdl {

// The X window of an SDL window; 0 without X11.
unsigned long x11WindowOf(SDL_Window* window);

// A configure notice among the system events: which X window, its size, and
// whether a client (the window manager) sent it rather than the server.
struct CConfigureNotice {
    unsigned long window = 0;
    Size size;
    bool sent = false;
};
std::optional<CConfigureNotice> configureOfSystemEvent(const SDL_Event& event);

// The size the X window really has now, asked of the server; nothing without X11.
std::optional<Size> x11WindowSize(SDL_Window* window);

// Whether the manager has the window maximised both ways now, as its state
// property says (SDL believes a restore it asked for at once); nothing without X11.
std::optional<bool> x11IsMaximised(SDL_Window* window);

// Lists the pictures (ARGB, the window's own icon first) as the window's icons
// for the desktop (_NET_WM_ICON); does nothing without X11.
void x11SetIcons(SDL_Window* window, const std::vector<const CSurface*>& images);

// The monitors as the X server has them now (RandR), the primary one first;
// nothing without X11 or RandR. SDL keeps the monitors it found at start and
// does not see a monitor turned off or given another mode.
std::optional<std::vector<Rect>> x11Monitors(SDL_Window* window);
// Whether the system event tells of a change of the monitors (RandR).
bool isMonitorChangeEvent(const SDL_Event& event);

// Moves the window's frame so that its outer corner is at (x, y), as the
// manager places a window whose gravity is the north-west corner, without
// waiting for the manager's answer; false without X11. SDL's own move places
// the frame by the borders SDL has read so far, which are none until the
// manager's report has been pumped, and waits up to 100 ms for every move.
bool x11MoveFrame(SDL_Window* window, int x, int y);

// Asks the window manager to give the window the focus, as a pager does (a
// request the managers carry out whatever time it bears); false without X11.
bool x11ActivateWindow(SDL_Window* window);

// Puts pixels (0x00RRGGBB rows, stride in pixels) into the window at (x, y)
// through the X server itself, for a window of a depth that SDL has no window
// surface for (30 bits, 8 bits); false without X11 or a TrueColor visual.
bool x11PutPixels(SDL_Window* window, const std::uint32_t* pixels, int stride, int x, int y, int width,
                  int height);

} // namespace platform::sdl
