#pragma once

// Failed X requests. Xlib's default handler for a failed request prints it and
// ends the process; SDL's own handler, installed when its video starts, calls
// the handler it found then. Some requests fail without any fault of the
// program: SDL wakes its waiting loop with an event sent to a window over a
// second connection, and when the window is destroyed meanwhile over the first
// one, the server answers BadWindow, which Xlib reports later (at the latest
// when SDL closes that connection). Such a failure must not end the program in
// the middle of closing, before it has saved what it keeps.
namespace platform::sdl {

// While it lives, a failed X request writes one error line to the debug output
// and the program goes on. Make it before SDL's video starts, so that SDL's
// handler calls this one, and end it after SDL's video has stopped. A lost
// display connection (Xlib's I/O error) still ends the program. Without X11
// support built in, it does nothing.
class CSdlXErrorHandler {
public:
    CSdlXErrorHandler();
    ~CSdlXErrorHandler();
    CSdlXErrorHandler(const CSdlXErrorHandler&) = delete;
    CSdlXErrorHandler& operator=(const CSdlXErrorHandler&) = delete;

private:
    using AnyFunction = void (*)();
    AnyFunction previous = nullptr; // the handler found, put back at the end
};

} // namespace platform::sdl
