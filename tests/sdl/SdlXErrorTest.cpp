// A failed X request, such as one naming a window that has just gone away,
// is reported on the debug output and the program goes on: Xlib's default
// handler would end the process.

#include "SdlFixture.h"

#include "platform/os/DebugOutput.h"
#include "platform/window/WindowStyles.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int BadWindowCode = 3;
constexpr int SendEventRequest = 25;
constexpr int MapWindowRequest = 8;

std::string expectedLine(int requestCode, unsigned long resource) {
    char info[96];
    std::snprintf(info, sizeof info, "error code %d, request code %d, resource id 0x%lx", BadWindowCode,
                  requestCode, resource);
    return std::string(
               "ERROR: X request failed. [ type -] recoverable [ locale -] CSdlWindowSystem [ info -] ") +
           info + "\n";
}

// SDL's X connection and the X window of an SDL window.
struct CXWindowOfSdl {
    Display* display = nullptr;
    Window window = 0;
};

CXWindowOfSdl xWindowOfSdl(const std::string& title) {
    for (Uint32 id = 1; id < 1000; ++id) {
        SDL_Window* sdl = SDL_GetWindowFromID(id);
        if (sdl == nullptr || title != SDL_GetWindowTitle(sdl)) {
            continue;
        }
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(sdl, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
            break;
        }
        return CXWindowOfSdl{info.info.x11.display, info.info.x11.window};
    }
    return {};
}

// What SDL sends to wake its waiting loop: an event to the window itself.
void sendWakeup(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 8;
    XSendEvent(display, window, False, NoEventMask, &event);
}

enum class Request { SendEventOnSdlsConnection, MapWindowOnSdlsConnection, SendEventOnAConnectionThenClosed };

} // namespace

class SdlXErrors : public CSdlDisplayTest {
protected:
    // A window made and destroyed through the window system: SDL's connection
    // and the X window that is gone now.
    CXWindowOfSdl goneWindow(const std::string& title) {
        const WindowHandle handle = makeWindow(title, WS_OVERLAPPEDWINDOW, 40, 40, 120, 90, false);
        if (handle == nullptr) {
            return {};
        }
        const CXWindowOfSdl gone = xWindowOfSdl(title);
        system->destroyWindow(handle);
        return gone;
    }

    // Makes the request on a window that is gone and waits for the answer.
    void failRequest(Request request, const CXWindowOfSdl& gone) {
        switch (request) {
        case Request::SendEventOnSdlsConnection:
            sendWakeup(gone.display, gone.window);
            XSync(gone.display, False);
            break;
        case Request::MapWindowOnSdlsConnection:
            XMapWindow(gone.display, gone.window);
            XSync(gone.display, False);
            break;
        case Request::SendEventOnAConnectionThenClosed: {
            // As SDL's wakeup connection at the end: the failure is read only
            // while the connection is closed.
            Display* other = XOpenDisplay(server.display().c_str());
            ASSERT_NE(other, nullptr);
            sendWakeup(other, gone.window);
            XFlush(other);
            XCloseDisplay(other);
            break;
        }
        }
    }
};

TEST_P(SdlXErrors, AFailedRequestOnAWindowThatIsGoneIsReportedAndTheProgramGoesOn) {
    struct CCase {
        Request request;
        int requestCode;
        const char* name;
    };
    const CCase cases[] = {
        {Request::SendEventOnSdlsConnection, SendEventRequest, "send event on SDL's connection"},
        {Request::MapWindowOnSdlsConnection, MapWindowRequest, "map window on SDL's connection"},
        {Request::SendEventOnAConnectionThenClosed, SendEventRequest, "send event, connection closed"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CXWindowOfSdl gone = goneWindow(c.name);
        ASSERT_NE(gone.display, nullptr);
        ASSERT_NE(gone.window, 0u);
        CDebugCapture capture;
        failRequest(c.request, gone);
        EXPECT_EQ(capture.messages(), std::vector<std::string>{expectedLine(c.requestCode, gone.window)});
        runFor(50);
    }
    const WindowHandle after = makeWindow("after the failures", WS_OVERLAPPEDWINDOW, 60, 60, 150, 100);
    EXPECT_NE(after, nullptr);
    EXPECT_NE(xWindow("after the failures"), 0u);
}

// Every window system of the process reports them (SDL's video starts anew
// with each), and the last one leaves Xlib's own handler installed again.
TEST_P(SdlXErrors, EachWindowSystemReportsThemAndXlibsHandlerIsBackAfterwards) {
    const XErrorHandler before = XSetErrorHandler(nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round > 0) {
            scope.reset();
            system.reset();
            ASSERT_NO_FATAL_FAILURE(makeSystem());
        }
        const CXWindowOfSdl gone = goneWindow("round " + std::to_string(round));
        ASSERT_NE(gone.display, nullptr);
        CDebugCapture capture;
        failRequest(Request::SendEventOnSdlsConnection, gone);
        EXPECT_EQ(capture.messages(), std::vector<std::string>{expectedLine(SendEventRequest, gone.window)});
    }
    scope.reset();
    system.reset();
    EXPECT_EQ(XSetErrorHandler(nullptr), before);
}

// Xlib names its boolean type with a macro that hides ::testing::Bool.
INSTANTIATE_TEST_SUITE_P(, SdlXErrors, ::testing::Values(false, true), managerName);
