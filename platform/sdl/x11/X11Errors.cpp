#include "platform/sdl/x11/X11Errors.h"

#include "platform/os/DebugOutput.h"
#include "platform/os/PlayerNotice.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(VK_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace platform::sdl {

#if defined(VK_HAVE_X11)

namespace {

// The error line: what failed, in the numbers the X protocol gives it.
std::string errorLine(const XErrorEvent& error) {
    char info[96];
    std::snprintf(info, sizeof info, "error code %d, request code %d, resource id 0x%lx",
                  static_cast<int>(error.error_code), static_cast<int>(error.request_code), error.resourceid);
    return std::string(
               "ERROR: X request failed. [ type -] recoverable [ locale -] CSdlWindowSystem [ info -] ") +
           info + "\n";
}

// Runs inside Xlib, in whichever thread read the error; it sends no request.
int onFailedRequest(Display*, XErrorEvent* error) {
    outputDebugString(errorLine(*error));
    return 0;
}

// Xlib's I/O error handler may not return: a C callback reaches the one living
// handler object through this.
std::atomic<const CX11ErrorHandler*> liveHandler{nullptr};

[[noreturn]] int onLostConnection(Display* display) {
    static std::atomic<bool> claimed{false};
    if (claimed.exchange(true)) {
        // Another thread is saving; the process ends with it.
        for (;;) {
            ::pause();
        }
    }
    const CX11ErrorHandler* handler = liveHandler.load();
    if (handler != nullptr && handler->displayLost != nullptr && *handler->displayLost) {
        (*handler->displayLost)();
    }
    const char* name = DisplayString(display);
    tellPlayer(std::string("lost the connection to the display \"") + (name != nullptr ? name : "") + "\"");
    std::_Exit(1);
}

} // namespace

CX11ErrorHandler::CX11ErrorHandler(const std::function<void()>* displayLost)
    : displayLost(displayLost), previous(reinterpret_cast<AnyFunction>(XSetErrorHandler(onFailedRequest))),
      previousIo(reinterpret_cast<AnyFunction>(XSetIOErrorHandler(onLostConnection))) {
    liveHandler.store(this);
}

CX11ErrorHandler::~CX11ErrorHandler() {
    liveHandler.store(nullptr);
    XSetIOErrorHandler(reinterpret_cast<XIOErrorHandler>(previousIo));
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(previous));
}

#else

CX11ErrorHandler::CX11ErrorHandler(const std::function<void()>* displayLost) : displayLost(displayLost) {}
CX11ErrorHandler::~CX11ErrorHandler() = default;

#endif

} // namespace platform::sdl
