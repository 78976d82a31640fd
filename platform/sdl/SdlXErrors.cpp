#include "platform/sdl/SdlXErrors.h"

#include "platform/os/DebugOutput.h"

#include <cstdio>
#include <string>

#if defined(VK_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace platform::sdl {

#if defined(VK_HAVE_X11)

namespace {

// The error line: what failed, in the numbers the X protocol gives it.
std::string errorLine(const XErrorEvent& error)
{
    char info[96];
    std::snprintf(info, sizeof info, "error code %d, request code %d, resource id 0x%lx",
                  static_cast<int>(error.error_code), static_cast<int>(error.request_code), error.resourceid);
    return std::string("ERROR: X request failed. [ type -] recoverable [ locale -] CSdlWindowSystem [ info -] ") +
           info + "\n";
}

// Runs inside Xlib, in whichever thread read the error; it sends no request.
int onFailedRequest(Display*, XErrorEvent* error)
{
    outputDebugString(errorLine(*error));
    return 0;
}

} // namespace

CSdlXErrorHandler::CSdlXErrorHandler()
    : previous(reinterpret_cast<AnyFunction>(XSetErrorHandler(onFailedRequest)))
{
}

CSdlXErrorHandler::~CSdlXErrorHandler()
{
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(previous));
}

#else

CSdlXErrorHandler::CSdlXErrorHandler() = default;
CSdlXErrorHandler::~CSdlXErrorHandler() = default;

#endif

} // namespace platform::sdl
