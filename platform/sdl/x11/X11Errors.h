#pragma once

// Failed X requests. Xlib's default handler for a failed request prints it and
// ends the process; SDL's own handler, installed when its video starts, calls
// the handler it found then. Some requests fail without any fault of the
// program: SDL wakes its waiting loop with an event sent to a window over a
// second connection, and when the window is destroyed meanwhile over the first
// one, the server answers BadWindow, which Xlib reports later (at the latest
// when SDL closes that connection). Such a failure must not end the program in
// the middle of closing, before it has saved what it keeps.
#include <functional>

namespace platform::sdl {

// While it lives, a failed X request writes one error line to the debug output
// and the program goes on. Make it before SDL's video starts, so that SDL's
// handler calls this one, and end it after SDL's video has stopped.
//
// A lost display connection (Xlib's I/O error) ends the program: the first
// thread that finds it calls displayLost (when set), tells the player which
// display was lost and ends the process with exit code 1; a thread that finds
// it later waits for that end. Xlib's own handler would end the process at
// once, without anything saved. Only one handler lives at a time. Without X11
// support built in, it does nothing.
class CX11ErrorHandler {
public:
    // displayLost must outlive the handler; the function it holds is read at
    // the moment of the loss.
    explicit CX11ErrorHandler(const std::function<void()>* displayLost);
    ~CX11ErrorHandler();
    CX11ErrorHandler(const CX11ErrorHandler&) = delete;
    CX11ErrorHandler& operator=(const CX11ErrorHandler&) = delete;

    const std::function<void()>* displayLost;

private:
    using AnyFunction = void (*)();
    AnyFunction previous = nullptr; // the handlers found, put back at the end
    AnyFunction previousIo = nullptr;
};

} // namespace platform::sdl
