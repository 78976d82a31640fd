#pragma once

#include <SDL2/SDL.h>

// The UI thread's sleep until the next event, on the X connection itself.
//
// SDL's own waiting (SDL_WaitEventTimeout) arms a wake-up while it sleeps: every event that
// reaches SDL's queue meanwhile, even one it pumps in itself, sends a client message to SDL's
// newest window over a second connection. When that window is destroyed right after the wait
// (a message box closed by a key), the server may take the destruction first and answer the
// send with BadWindow. Sleeping in poll() on the connection instead arms nothing, so no such
// request is ever made; messages posted from other threads wake the sleep through an eventfd.
namespace platform::sdl {

class CX11DisplayWait {
public:
    CX11DisplayWait();
    ~CX11DisplayWait();
    CX11DisplayWait(const CX11DisplayWait&) = delete;
    CX11DisplayWait& operator=(const CX11DisplayWait&) = delete;

    // Sleeps until the X connection of the window has input, wake() is called, a signal
    // arrives or timeoutMs have passed (-1: no limit). Call it with SDL's queue empty and
    // the connection's pending events pumped. False, at once, when the window is not on X11:
    // then the caller waits in SDL.
    bool wait(SDL_Window* window, int timeoutMs);
    // Ends a sleep in wait(), or the next one; from any thread.
    void wake();

private:
    int wakeFd = -1;
};

} // namespace platform::sdl
