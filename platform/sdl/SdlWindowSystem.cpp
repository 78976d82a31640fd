#include "platform/sdl/SdlWindowSystem.h"

#include "platform/draw/Surface.h"
#include "platform/os/Clock.h"
#include "platform/sdl/SdlFrame.h"
#include "platform/sdl/SdlInputState.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SdlWindowSystemState.h"
#include "platform/sdl/x11/X11FrameProbe.h"
#include "platform/sdl/x11/X11Resources.h"
#include "platform/sdl/x11/X11Window.h"
#include "platform/text/AnsiCodePage.h"
#include "platform/window/CreationSequence.h"
#include "platform/window/DefaultWindowProc.h"
#include "platform/window/Joystick.h"
#include "platform/window/VirtualKeys.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <future>
#include <string_view>

namespace platform::sdl {

namespace {

// The per-user message bus that the bus library finds without an address being set.
bool userBusExists() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status {};
    return runtime != nullptr && runtime[0] == '/' &&
           ::stat((std::string(runtime) + "/bus").c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// Whether a display could not be opened for want of file descriptors: the connection failed with
// that error, or the process has fewer left than a connection takes (SDL closes what it had
// opened before it reports the failure, so the count alone can tell).
bool outOfDescriptors(int error) {
    if (error == EMFILE || error == ENFILE) {
        return true;
    }
    constexpr rlim_t EnoughToCount = 1024;
    constexpr int TakenByAConnection = 8;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur > EnoughToCount) {
        return false;
    }
    int unused = 0;
    for (int descriptor = 0; descriptor < static_cast<int>(limit.rlim_cur); ++descriptor) {
        unused += ::fcntl(descriptor, F_GETFD) < 0 ? 1 : 0;
    }
    return unused < TakenByAConnection;
}

// Text of the window system is in the ANSI code page; SDL wants UTF-8.
std::string utf8FromAnsi(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const char32_t u = ansiToUnicode(static_cast<unsigned char>(c));
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// For the start-up benchmark: with VK_REPORT_FIRST_FRAME set, the process's first copy onto a
// window on the screen writes "VK_FIRST_FRAME <ns>" (CLOCK_MONOTONIC) to standard error.
void reportFirstFrame() {
    static bool reported = false;
    if (reported) {
        return;
    }
    reported = true;
    if (std::getenv("VK_REPORT_FIRST_FRAME") == nullptr) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "VK_FIRST_FRAME %lld\n",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + static_cast<long long>(now.tv_nsec));
}

// A hang-up (the terminal or the session going away) ends the program in order, as SIGTERM and
// SIGINT do through SDL's quit event. The handler only notes it; the event loop sends the quit.
volatile std::sig_atomic_t hangUpPending = 0;

void onHangUp(int) {
    hangUpPending = 1;
}

} // namespace

bool CSdlWindowSystem::CState::takeHangUp() {
    if (hangUpPending == 0) {
        return false;
    }
    hangUpPending = 0;
    return true;
}

CSdlWindowSystem::CState::CState(CSdlWindowSystem& system)
    : system(system), uiThread(std::this_thread::get_id()) {}

CSdlWindowSystem::CSdlWindowSystem() : state(std::make_unique<CState>(*this)) {
    // Every start of an SDL subsystem connects to the session's message bus. Where the session
    // has none, the bus library would start one for the display (a child process and some
    // milliseconds before the first picture) only for SDL to tell a screen saver over it, which
    // X11 is told directly as well; nothing of ours uses the bus. A per-user bus at
    // $XDG_RUNTIME_DIR/bus is the session's and is kept. Set before any thread starts.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr && !userBusExists()) {
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    }
    // The event queue works without a display, so posting and timers do too.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
        state->postedEventType = SDL_RegisterEvents(1);
    }
    // A hang-up that was ignored when the program started (nohup) stays ignored.
    struct sigaction current {};
    if (::sigaction(SIGHUP, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction handler {};
        handler.sa_handler = onHangUp;
        sigemptyset(&handler.sa_mask);
        state->hangUpHandled = ::sigaction(SIGHUP, &handler, nullptr) == 0;
    }
}

CSdlWindowSystem::~CSdlWindowSystem() {
    if (state->hangUpHandled) {
        std::signal(SIGHUP, SIG_DFL);
    }
    while (!state->windows.empty()) {
        state->releaseWindow(*state->windows.back());
        state->windows.pop_back();
    }
    state->graveyard.clear();
    state->joystick.reset();
    // Messages posted from other threads that were never fetched.
    if (state->postedEventType != static_cast<std::uint32_t>(-1) && state->postedEventType != 0) {
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, state->postedEventType, state->postedEventType) > 0) {
            delete static_cast<Message*>(event.user.data1);
        }
    }
    if (state->videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // SDL's connections are closed, and what failed on them has been reported.
    state->xErrors.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

std::string CSdlWindowSystem::lastErrorText() {
    return state->failure;
}

bool CSdlWindowSystem::openDisplay() {
    return state->startVideo();
}

bool CSdlWindowSystem::CState::startVideo() {
    if (videoStarted) {
        return true;
    }
    // Without this SDL gives the window surface a software OpenGL context: far
    // more memory and start-up time, and the X window is made twice.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Closing the last window is the program's decision, not a quit event;
    // a quit event then only comes from a signal.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A compositor that is bypassed cannot show the window translucent.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The click that gives a window the focus back is the shell's to swallow:
    // SDL would drop it itself (press and release), and the shell would then
    // swallow the next click as well.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL prefers a DirectColor visual where the server has one, and fills its
    // colour map with a ramp that is wrong (all black) at depths other than 24
    // bits; a TrueColor visual shows the pixels as they are at every depth.
    SDL_setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 0);
    // Without a display SDL falls back to drivers that show nothing (offscreen,
    // dummy), and the program would run unseen until it is killed. Those count
    // only when asked for by name, as tests do; otherwise only the drivers of
    // the displays named are tried, X11 first as SDL would (a Wayland client
    // library without a compositor also prints lines of its own).
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const bool driverRequested = requested != nullptr && *requested != '\0';
    const std::string x11Display = SDL_getenv("DISPLAY") != nullptr ? SDL_getenv("DISPLAY") : "";
    const std::string waylandDisplay =
        SDL_getenv("WAYLAND_DISPLAY") != nullptr ? SDL_getenv("WAYLAND_DISPLAY") : "";
    if (!driverRequested) {
        if (x11Display.empty() && waylandDisplay.empty()) {
            failure = "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, waylandDisplay.empty() ? "x11"
                                          : x11Display.empty()   ? "wayland"
                                                                 : "x11,wayland");
    }
    // The manager's frame is asked on a connection of its own while SDL starts.
    if (!x11Display.empty() &&
        (!driverRequested || std::string_view(requested).find("x11") != std::string_view::npos)) {
        captionFrameAhead = askManagerFrameAhead(FrameRequestWaitMs);
    }
    // SDL's handler for failed X requests calls the one it finds installed.
    xErrors.emplace(&system.displayLostHandler());
    errno = 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const int error = errno;
        xErrors.reset();
        if (driverRequested) {
            failure = std::string("cannot open a display: ") + SDL_GetError();
        } else {
            const std::string x11 = x11Display.empty() ? "" : "the display \"" + x11Display + "\"";
            const std::string wayland =
                waylandDisplay.empty() ? "" : "the Wayland display \"" + waylandDisplay + "\"";
            failure = "cannot open " + x11 + (x11.empty() || wayland.empty() ? "" : " nor ") + wayland;
        }
        // SDL's own text names no reason ("x11 not available"); the one reason worth telling
        // that the process itself can see is a lack of descriptors.
        if (outOfDescriptors(error)) {
            failure += std::string(": ") + std::strerror(EMFILE);
        }
        return false;
    }
    videoStarted = true;
    // Key messages carry virtual keys; text input (and its input method) is not used.
    SDL_StopTextInput();
    // The X events behind mouse events tell where the pointer was at their moment.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

CSdlWindow* CSdlWindowSystem::CState::find(WindowHandle window) const {
    for (const auto& w : windows) {
        if (handleOf(w.get()) == window && !w->destroying) {
            return w.get();
        }
    }
    return nullptr;
}

CSdlWindow* CSdlWindowSystem::CState::findBySdlId(std::uint32_t sdlWindowId) const {
    for (const auto& w : windows) {
        if (w->sdlId == sdlWindowId && !w->destroying) {
            return w.get();
        }
    }
    return nullptr;
}

std::uint32_t CSdlWindowSystem::CState::now() const {
    return tickCount();
}

// ---------------------------------------------------------------------------
// Classes, icons, windows

bool CSdlWindowSystem::registerClass(const WindowClass& windowClass) {
    return state->classes.add(windowClass, state->failure);
}

bool CSdlWindowSystem::addIconResource(const ResourceName& name, const CSurface& image) {
    for (auto& icon : state->icons) {
        if (icon->name == name) {
            icon->image = image;
            return true;
        }
    }
    state->icons.push_back(std::make_unique<CState::CIcon>(CState::CIcon{name, image}));
    return true;
}

IconHandle CSdlWindowSystem::loadIcon(InstanceHandle, const ResourceName& name) {
    for (auto& icon : state->icons) {
        if (icon->name == name) {
            return reinterpret_cast<IconHandle>(icon.get());
        }
    }
    return nullptr;
}

WindowHandle CSdlWindowSystem::createWindow(std::uint32_t exStyle, const std::string& className,
                                            const std::string& title, std::uint32_t style, std::int32_t x,
                                            std::int32_t y, std::int32_t width, std::int32_t height,
                                            WindowHandle parent, InstanceHandle instance, void* createParam) {
    if (!state->startVideo()) {
        return nullptr;
    }
    const WindowClass* found = state->classes.find(className, state->failure);
    if (found == nullptr) {
        return nullptr;
    }
    const WindowClass& windowClass = *found;

    auto window = std::make_unique<CSdlWindow>();
    window->procedure = windowClass.procedure;
    window->style = style & ~WS_VISIBLE;
    window->frameStyle = window->style;
    window->exStyle = exStyle;
    const CInsets insets = state->insetsOfStyle(style);
    window->client =
        Size{std::max(width - 2 * insets.side, 0), std::max(height - insets.top - insets.side, 0)};

    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (hasSizingBorder(style)) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (!hasCaption(style)) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    const bool systemPlaces = x == CW_USEDEFAULT || y == CW_USEDEFAULT;
    // A new window is placed by its outer corner, as the window manager places frames.
    const int sdlX = systemPlaces ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : x;
    const int sdlY = systemPlaces ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : y;
    SDL_Window* sdl =
        SDL_CreateWindow(utf8FromAnsi(title).c_str(), sdlX, sdlY, windowExtent(window->client.width),
                         windowExtent(window->client.height), flags);
    if (sdl == nullptr) {
        state->failure = std::string("cannot create a window: ") + SDL_GetError();
        return nullptr;
    }
    window->sdl.reset(sdl);
    window->sdlId = SDL_GetWindowID(sdl);
    window->xWindow = x11WindowOf(sdl);
    if (systemPlaces) {
        int sx = 0;
        int sy = 0;
        SDL_GetWindowPosition(sdl, &sx, &sy);
        window->origin = Point{sx, sy};
    } else {
        window->origin = Point{x + insets.side, y + insets.top};
    }
    if (!hasCaption(style)) {
        state->applyBareFrame(*window);
    }
    if (windowClass.icon != nullptr) {
        state->setIcon(*window, windowClass.icon);
    }
    if (!state->opacitySupported) {
        state->opacitySupported = SDL_SetWindowOpacity(sdl, Opaque) == 0;
    }
    if (parent != nullptr) {
        if (CSdlWindow* owner = state->find(parent); owner != nullptr) {
            SDL_SetWindowModalFor(sdl, owner->sdl.get());
        }
    }

    CSdlWindow& w = *window;
    state->windows.push_back(std::move(window));
    const WindowHandle handle = handleOf(&w);

    const std::string classNameCopy = className;
    const CreateRecord record = makeCreateRecord(exStyle, classNameCopy, title, style, x, y, width, height,
                                                 parent, instance, createParam);
    MinMaxInfo limits;
    const CCreationHooks hooks{
        [&](std::uint32_t message, WParam wParam, LParam lParam) {
            return sendMessage(handle, message, wParam, lParam);
        },
        [&] { return state->find(handle) != nullptr; },
        [&] {
            if (state->find(handle) != nullptr) {
                state->forgetWindow(w);
            }
        },
        [&] { destroyWindow(handle); },
    };
    if (!sendCreationMessages(hooks, record, limits, state->failure)) {
        return nullptr;
    }
    // An overlapped window reports its size and place when it is first shown,
    // standing by then where the program has put it meanwhile: a report now
    // would give the place the system chose, and a window procedure that reads
    // the place back on its size report would keep that one. A pop-up reports
    // at once.
    if ((style & WS_POPUP) != 0) {
        sendMessage(handle, WM_SIZE, SIZE_RESTORED, makeLParam(w.client.width, w.client.height));
        if (state->find(handle) != nullptr) {
            sendMessage(handle, WM_MOVE, 0, makeLParam(w.origin.x, w.origin.y));
        }
    } else {
        w.sizeReportDue = true;
    }
    state->failure.clear();
    return handle;
}

void CSdlWindowSystem::CState::releaseWindow(CSdlWindow& window) {
    timers.killAll(handleOf(&window));
    if (capture == &window) {
        capture = nullptr;
        SDL_CaptureMouse(SDL_FALSE);
    }
    window.sdl.reset();
}

bool CSdlWindowSystem::destroyWindow(WindowHandle handle) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return false;
    }
    // Owned windows (a message box) go first, as their owner's destruction ends them.
    sendMessage(handle, WM_DESTROY, 0, 0);
    sendMessage(handle, WM_NCDESTROY, 0, 0);
    state->forgetWindow(*window);
    return true;
}

void CSdlWindowSystem::CState::forgetWindow(CSdlWindow& window) {
    const WindowHandle handle = handleOf(&window);
    window.destroying = true;
    releaseWindow(window);
    std::erase_if(queue, [&](const Message& m) { return m.window == handle; });
    // The record stays allocated until no message of it can be on the call stack.
    const auto it =
        std::find_if(windows.begin(), windows.end(), [&](const auto& w) { return w.get() == &window; });
    graveyard.push_back(std::move(*it));
    windows.erase(it);
}

LResult CSdlWindowSystem::CState::callProcedure(CSdlWindow& window, std::uint32_t message, WParam wParam,
                                                LParam lParam) {
    ++callDepth;
    const LResult result = window.procedure(handleOf(&window), message, wParam, lParam);
    --callDepth;
    return result;
}

LResult CSdlWindowSystem::defWindowProc(WindowHandle handle, std::uint32_t message, WParam wParam,
                                        LParam lParam) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return 0;
    }
    // The window has one icon, for every size of it the desktop shows.
    if (message == WM_SETICON) {
        const IconHandle previous = window->icon;
        const auto icon = reinterpret_cast<IconHandle>(static_cast<std::uintptr_t>(lParam));
        if (wParam == ICON_BIG && icon != nullptr && icon != previous) {
            state->setIcon(*window, icon);
        }
        return static_cast<LResult>(reinterpret_cast<std::uintptr_t>(previous));
    }
    return defaultWindowProc(*this, *state, handle, message, wParam, lParam);
}

// The window's icon, and beside it in the desktop's icon list every other icon
// resource of another size, so that docks and switchers can take a larger one.
void CSdlWindowSystem::CState::setIcon(CSdlWindow& window, IconHandle handle) {
    window.icon = handle;
    const CIcon* chosen = reinterpret_cast<const CIcon*>(handle);
    SdlSurfacePtr image(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Pixel*>(chosen->image.pixels()), chosen->image.width(), chosen->image.height(), 32,
        chosen->image.stride() * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_ARGB8888));
    if (image) {
        SDL_SetWindowIcon(window.sdl.get(), image.get());
    }
    std::vector<const CSurface*> images{&chosen->image};
    for (const auto& icon : icons) {
        const bool sizeListed = std::any_of(images.begin(), images.end(), [&](const CSurface* listed) {
            return listed->width() == icon->image.width() && listed->height() == icon->image.height();
        });
        if (!sizeListed) {
            images.push_back(&icon->image);
        }
    }
    x11SetIcons(window.sdl.get(), images);
}

void CSdlWindowSystem::CState::markPainted(WindowHandle handle) {
    if (CSdlWindow* window = find(handle)) {
        window->needsPaint = false;
    }
}

void CSdlWindowSystem::CState::minimiseWindow(WindowHandle handle) {
    CSdlWindow* window = find(handle);
    if (window == nullptr) {
        return;
    }
    window->minimiseAllowed = true;
    if (window->sdl && !window->minimised) {
        SDL_MinimizeWindow(window->sdl.get());
    }
}

void CSdlWindowSystem::CState::maximiseWindow(WindowHandle handle) {
    CSdlWindow* window = find(handle);
    if (window == nullptr) {
        return;
    }
    window->maximiseAllowed = true;
    if (window->sdl && !window->maximised) {
        SDL_MaximizeWindow(window->sdl.get());
    }
}

void CSdlWindowSystem::CState::restoreWindow(WindowHandle handle) {
    CSdlWindow* window = find(handle);
    if (window && window->sdl) {
        SDL_RestoreWindow(window->sdl.get());
    }
}

// ---------------------------------------------------------------------------
// Properties

bool CSdlWindowSystem::setProp(WindowHandle handle, std::string_view name, void* value) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return false;
    }
    window->properties.set(name, value);
    return true;
}

void* CSdlWindowSystem::getProp(WindowHandle handle, std::string_view name) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return nullptr;
    }
    return window->properties.get(name);
}

void* CSdlWindowSystem::removeProp(WindowHandle handle, std::string_view name) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return nullptr;
    }
    return window->properties.remove(name);
}

// ---------------------------------------------------------------------------
// Title and painting on request

void CSdlWindowSystem::updateWindow(WindowHandle handle) {
    CSdlWindow* window = state->find(handle);
    if (window != nullptr && window->needsPaint && window->mapped) {
        sendMessage(handle, WM_PAINT, 0, 0);
    }
}

bool CSdlWindowSystem::setWindowText(WindowHandle handle, const std::string& text) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return false;
    }
    SDL_SetWindowTitle(window->sdl.get(), utf8FromAnsi(text).c_str());
    return true;
}

// ---------------------------------------------------------------------------
// Capture and input state

WindowHandle CSdlWindowSystem::setCapture(WindowHandle handle) {
    const WindowHandle previous = state->capture == nullptr ? nullptr : handleOf(state->capture);
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return previous;
    }
    state->capture = window;
    // Coordinates outside the window are reported only while SDL captures the mouse.
    SDL_CaptureMouse(SDL_TRUE);
    if (previous != nullptr && previous != handle) {
        sendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LParam>(handle));
    }
    return previous;
}

bool CSdlWindowSystem::releaseCapture() {
    if (state->capture == nullptr) {
        return true;
    }
    const WindowHandle previous = handleOf(state->capture);
    state->capture = nullptr;
    SDL_CaptureMouse(SDL_FALSE);
    sendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return true;
}

WindowHandle CSdlWindowSystem::getCapture() {
    return state->capture == nullptr ? nullptr : handleOf(state->capture);
}

bool CSdlWindowSystem::isKeyDown(std::int32_t virtualKey) {
    switch (heldInState(state->currentInput, virtualKey)) {
    case HeldAnswer::Held:
        return true;
    case HeldAnswer::NotHeld:
        return false;
    case HeldAnswer::NotRecorded:
        break;
    }
    // Other keys: their state now.
    if (!state->videoStarted) {
        return false;
    }
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int scan = 0; scan < count; ++scan) {
        if (keys[scan] != 0) {
            const SDL_Scancode code = static_cast<SDL_Scancode>(scan);
            if (static_cast<std::int32_t>(virtualKeyFromSdl(SDL_GetKeyFromScancode(code), code)) ==
                virtualKey) {
                return true;
            }
        }
    }
    return false;
}

Point CSdlWindowSystem::getCursorPos() {
    return state->currentCursor;
}

// ---------------------------------------------------------------------------
// Screen

std::int32_t CSdlWindowSystem::systemMetric(SystemMetric index) {
    if (!state->startVideo()) {
        return 0;
    }
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &bounds);
    if (index == SystemMetric::CaptionHeight || index == SystemMetric::DialogFrameHeight) {
        state->askManagerInsets();
    }
    const CInsets frame = state->managerInsets.value_or(CInsets{});
    switch (index) {
    case SystemMetric::ScreenWidth:
        return bounds.w;
    case SystemMetric::ScreenHeight:
        return bounds.h;
    case SystemMetric::CaptionHeight:
        return frame.top - frame.side;
    case SystemMetric::BorderHeight:
        return 0;
    case SystemMetric::DialogFrameHeight:
        return frame.side;
    }
    return 0;
}

Rect CSdlWindowSystem::getWorkArea() {
    if (!state->startVideo()) {
        return Rect{};
    }
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        SDL_GetDisplayBounds(0, &usable);
    }
    return Rect{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
}

std::vector<MonitorInfo> CSdlWindowSystem::monitors() {
    std::vector<MonitorInfo> found;
    if (!state->startVideo()) {
        return found;
    }
    // Once a monitor has changed, the X server's own list: SDL's is the one of the start.
    if (state->monitorsChanged && !state->windows.empty()) {
        if (const std::optional<std::vector<Rect>> places = x11Monitors(state->windows.front()->sdl.get())) {
            const Rect work = getWorkArea();
            for (const Rect& place : *places) {
                // The desktop's work area where it lies on the monitor.
                Rect usable{std::max(place.left, work.left), std::max(place.top, work.top),
                            std::min(place.right, work.right), std::min(place.bottom, work.bottom)};
                if (usable.width() <= 0 || usable.height() <= 0) {
                    usable = place;
                }
                found.push_back(MonitorInfo{place, usable});
            }
            return found;
        }
    }
    const int count = SDL_GetNumVideoDisplays();
    for (int index = 0; index < count; ++index) {
        SDL_Rect bounds{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(index, &bounds) != 0) {
            continue;
        }
        SDL_Rect usable = bounds;
        if (SDL_GetDisplayUsableBounds(index, &usable) != 0) {
            usable = bounds;
        }
        found.push_back(MonitorInfo{Rect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h},
                                    Rect{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h}});
    }
    return found;
}

std::int32_t CSdlWindowSystem::logicalPixelsPerInchY() {
    if (!state->fontResolution) {
        std::optional<double> dpi;
        if (state->startVideo()) {
            if (const std::optional<std::string> resources = desktopResourceDatabase()) {
                dpi = findXftDpi(*resources);
            }
        }
        state->fontResolution = platform::logicalPixelsPerInchY(dpi);
    }
    return *state->fontResolution;
}

std::int32_t CSdlWindowSystem::messageBox(WindowHandle owner, const std::string& text,
                                          const std::string& caption, std::uint32_t) {
    CSdlMessageBox box(*this, owner, text, caption);
    return box.run();
}

// ---------------------------------------------------------------------------
// Timers

std::uintptr_t CSdlWindowSystem::setTimer(WindowHandle handle, std::uintptr_t id, std::uint32_t intervalMs,
                                          TimerProc procedure) {
    if (handle != nullptr && state->find(handle) == nullptr) {
        return 0;
    }
    if (id == 0 && handle == nullptr) {
        id = state->nextThreadTimerId++;
    }
    state->timers.set(handle, id, intervalMs, procedure, state->now());
    return id;
}

bool CSdlWindowSystem::killTimer(WindowHandle handle, std::uintptr_t id) {
    const bool killed = state->timers.kill(handle, id);
    // A tick already made but not yet fetched goes too.
    std::erase_if(state->queue, [&](const Message& m) {
        return m.message == WM_TIMER && m.window == handle && m.wParam == id;
    });
    return killed;
}

// ---------------------------------------------------------------------------
// Painting

void CSdlWindowSystem::beginPaint(WindowHandle handle, PaintInfo& paint) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr) {
        return;
    }
    paint.paintArea = Rect{0, 0, window->client.width, window->client.height};
    paint.erase = false;
    window->needsPaint = false;
}

void CSdlWindowSystem::endPaint(WindowHandle, const PaintInfo&) {}

void CSdlWindowSystem::copyToWindow(WindowHandle handle, std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height, const CSurface& source, std::int32_t sourceX,
                                    std::int32_t sourceY) {
    CSdlWindow* window = state->find(handle);
    if (window == nullptr || !window->sdl || window->regionEmpty || window->minimised) {
        return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(window->sdl.get());
    if (target == nullptr) {
        // A depth SDL has no window surface for: the X server is given the pixels.
        const Rect client = getClientRect(handle);
        if (clipCopy(x, y, width, height, sourceX, sourceY, source, client.width(), client.height()) &&
            x11PutPixels(window->sdl.get(), source.pixels() + sourceY * source.stride() + sourceX,
                         source.stride(), x, y, width, height) &&
            window->mapped) {
            reportFirstFrame();
        }
        return;
    }

    // Clip the copy to the source and to the window's surface.
    if (!clipCopy(x, y, width, height, sourceX, sourceY, source, target->w, target->h)) {
        return;
    }

    bool changed = true;
    if (target->format->format == SDL_PIXELFORMAT_RGB888 && SDL_MUSTLOCK(target) == 0) {
        // The window's pixels are laid out as ours: one copy per row, of the
        // rows that differ from what the window shows.
        changed = false;
        auto* destination = static_cast<std::uint8_t*>(target->pixels);
        const auto rowBytes = static_cast<std::size_t>(width) * sizeof(Pixel);
        for (std::int32_t row = 0; row < height; ++row) {
            const Pixel* from = source.pixels() + (sourceY + row) * source.stride() + sourceX;
            std::uint8_t* to = destination + (y + row) * target->pitch + x * static_cast<int>(sizeof(Pixel));
            if (std::memcmp(to, from, rowBytes) != 0) {
                std::memcpy(to, from, rowBytes);
                changed = true;
            }
        }
    } else {
        SdlSurfacePtr wrapper(SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<Pixel*>(source.pixels()), source.width(), source.height(), 32,
            source.stride() * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_RGB888));
        if (!wrapper) {
            return;
        }
        SDL_Rect from{sourceX, sourceY, width, height};
        SDL_Rect to{x, y, width, height};
        SDL_BlitSurface(wrapper.get(), &from, target, &to);
    }
    // A picture the window shows already is not sent again: the first frame
    // of a new window is presented several times over while it is made.
    // After an exposure the whole surface goes, whatever part was copied.
    if (state->drawsOwnBorder(*window)) {
        drawOwnBorder(target);
        SDL_UpdateWindowSurface(window->sdl.get());
    } else if (!window->screenCurrent) {
        SDL_UpdateWindowSurface(window->sdl.get());
    } else if (changed) {
        const SDL_Rect area{x, y, width, height};
        SDL_UpdateWindowSurfaceRects(window->sdl.get(), &area, 1);
    }
    window->screenCurrent = window->mapped;
    if (window->mapped) {
        reportFirstFrame();
    }
}

CScreenInfo CSdlWindowSystem::CState::CScreenSource::screenInfo() const {
    CScreenInfo info;
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        info.width = mode.w;
        info.height = mode.h;
        // Pixels as stored: a 24-bit colour in 32-bit pixels counts 32.
        info.bitsPerPixel = static_cast<std::int32_t>(SDL_BYTESPERPIXEL(mode.format)) * 8;
    }
    return info;
}

// ---------------------------------------------------------------------------
// Joystick

std::uint32_t CSdlWindowSystem::joystickDeviceCount() {
    if (!state->joystick) {
        state->joystick = std::make_unique<CJoystick>();
        // The joystick is polled; its events would make SDL's waiting poll too.
        SDL_JoystickEventState(SDL_IGNORE);
    }
    return state->joystick->numDevices();
}

JoystickResult CSdlWindowSystem::getJoystickPosition(std::uint32_t id, CJoystickState& position) {
    if (!state->joystick) {
        joystickDeviceCount();
    }
    return state->joystick->getPosition(id, position);
}

} // namespace platform::sdl
