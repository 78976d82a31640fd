#include "platform/sdl/x11/X11DisplayWait.h"

#if defined(VK_HAVE_X11)
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace platform::sdl {

#if defined(VK_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

CX11DisplayWait::CX11DisplayWait() : wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CX11DisplayWait::~CX11DisplayWait() {
    if (wakeFd >= 0) {
        close(wakeFd);
    }
}

bool CX11DisplayWait::wait(SDL_Window* window, int timeoutMs) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (wakeFd < 0 || window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    Display* display = info.info.x11.display;
    // The requests made since the last pump go out first: their answers may be what is awaited.
    XFlush(display);
    if (XEventsQueued(display, QueuedAlready) > 0) {
        return true;
    }
    pollfd sources[2] = {{ConnectionNumber(display), POLLIN, 0}, {wakeFd, POLLIN, 0}};
    // An interrupted sleep (EINTR) returns as well: a signal becomes SDL's quit event at the next pump.
    poll(sources, 2, timeoutMs);
    if ((sources[1].revents & POLLIN) != 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = read(wakeFd, &count, sizeof count);
    }
    return true;
}

void CX11DisplayWait::wake() {
    if (wakeFd < 0) {
        return;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t put = write(wakeFd, &one, sizeof one);
}

#else

CX11DisplayWait::CX11DisplayWait() = default;
CX11DisplayWait::~CX11DisplayWait() = default;
bool CX11DisplayWait::wait(SDL_Window*, int) {
    return false;
}
void CX11DisplayWait::wake() {}

#endif

} // namespace platform::sdl
