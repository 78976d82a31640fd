// Leaks that the leak checker of sanitizer builds is told to ignore in the
// programs of this suite. Only allocations made and held inside system
// libraries belong here.
//
// libdbus: starting any SDL subsystem opens the session bus, and libdbus keeps
// a read buffer of that connection in a form the checker cannot follow; it is
// given back only when SDL shuts down as a whole, which a library of ours
// never does while others may still use SDL.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime looks for this name.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
