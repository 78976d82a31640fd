#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/draw/Surface.h"
#include "platform/sdl/SdlFrame.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/sdl/x11/X11BareDecoration.h"
#include "platform/sdl/x11/X11DisplayWait.h"
#include "platform/sdl/x11/X11Errors.h"
#include "platform/sdl/x11/X11FrameProbe.h"
#include "platform/window/DefaultWindowProc.h"
#include "platform/window/Joystick.h"
#include "platform/window/ScreenInfo.h"
#include "platform/window/TimerList.h"
#include "platform/window/WindowClassRegistry.h"

#include <SDL2/SDL.h>

// What the SDL window system keeps, and the steps its calls share: the backend's own header,
// for its files (SdlWindowSystem.cpp, SdlFrames.cpp, SdlEvents.cpp, SdlMessageBox.cpp) only.
namespace platform::sdl {

struct CConfigureNotice;

// Handles are the addresses of the window records; a handle is looked up
// before use, so a stale one is simply not found.
inline WindowHandle handleOf(CSdlWindow* window) {
    return reinterpret_cast<WindowHandle>(window);
}

struct CSdlWindowSystem::CState : CDefaultWindowActions {
    explicit CState(CSdlWindowSystem& system);

    // The window-manager side of the default window procedure.
    void markPainted(WindowHandle window) override;
    void minimiseWindow(WindowHandle window) override;
    void maximiseWindow(WindowHandle window) override;
    void restoreWindow(WindowHandle window) override;

    struct CIcon {
        ResourceName name;
        CSurface image;
    };

    // Starts SDL's video for the first window; false (with the failure noted) when
    // there is no display.
    bool startVideo();
    CSdlWindow* find(WindowHandle window) const;
    CSdlWindow* findBySdlId(std::uint32_t sdlWindowId) const;

    // Queue and events.
    void queueMessage(CSdlWindow* window, std::uint32_t message, WParam wParam, LParam lParam);
    void queueMessage(Message message);
    // Moves every event SDL holds into the queue; with waitMs set, first
    // sleeps up to that long (-1: without limit) for one to come.
    void pumpEvents(std::optional<std::int32_t> waitMs);
    void translateEvent(const SDL_Event& event);
    void onWindowEvent(CSdlWindow& window, const SDL_Event& event);
    void onKeyEvent(CSdlWindow& window, const SDL_Event& event);
    void onMouseEvent(CSdlWindow& window, const SDL_Event& event);
    void onUserSizeChange(CSdlWindow& window, std::int32_t width, std::int32_t height);
    void onStateChange(CSdlWindow& window);
    bool stateChangeFollows(const CSdlWindow& window);
    void refuseStateChange(CSdlWindow& window);
    void closeEveryWindow();
    void endBandResizes(const SDL_Event& event);
    // A message made from the queue's own state when nothing is queued:
    // a paint, then a timer tick.
    bool synthesizeMessage(Message& out);
    std::uint32_t now() const;

    // Geometry.
    CInsets insetsOfStyle(std::uint32_t style);
    CInsets insetsOf(const CSdlWindow& window);
    // Ask the window manager for its frames once each, at the first question
    // about them: the captioned frame, and the border-only one.
    void askManagerInsets();
    void askManagerBorderInsets();
    bool managerFramesNothing() const;
    // The manager's hints of a window without a caption, and the sizing band
    // inside the client area of one with a sizing border the manager does
    // not draw.
    void applyBareFrame(CSdlWindow& window);
    void setIcon(CSdlWindow& window, IconHandle icon);
    bool hasSizingBand(CSdlWindow& window);
    bool drawsOwnBorder(CSdlWindow& window);
    void updateSizingBand(CSdlWindow& window);
    // Both wait (briefly) until SDL knows the frame the window has now and
    // say whether it does; learnInsets learns the manager's frame from it.
    bool learnInsets(CSdlWindow& window, bool waitForManager);
    bool awaitFrame(CSdlWindow& window);
    // Places again a window whose late frame has come; true while any window
    // still waits for one.
    bool settleFrame(CSdlWindow& window);
    bool settleFrames();
    void applyFrame(CSdlWindow& window);
    void applyMinimumSize(CSdlWindow& window);
    // Asks the window manager for the window's client size.
    void askSize(CSdlWindow& window);
    // A size notice of the window manager, and the size it kept instead of
    // the one asked, which becomes the window's client size. takeKeptSizes
    // answers how long until the next look is due, when one is.
    void onConfigureNotice(const CConfigureNotice& notice);
    std::optional<std::int32_t> takeKeptSizes();
    void takeKeptSize(CSdlWindow& window);
    void takeHeldMaximise(CSdlWindow& window);
    void keepWindowsOnMonitors();
    void forgetSizeAsked(CSdlWindow& window);
    void placeWindow(CSdlWindow& window);
    void sendSizeAndMove(CSdlWindow& window, WParam sizeKind, Size oldClient, Point oldOrigin,
                         bool framesChanged);

    LResult callProcedure(CSdlWindow& window, std::uint32_t message, WParam wParam, LParam lParam);
    void releaseWindow(CSdlWindow& window);
    // Ends the window's record without a message: its timers, capture and
    // queued messages go, the record once no call can be using it.
    void forgetWindow(CSdlWindow& window);

    // True once, after a hang-up signal has come.
    static bool takeHangUp();

    // The window system whose state this is: the calls of its interface that the steps make
    // go through it.
    CSdlWindowSystem& system;

    bool hangUpHandled = false;

    bool videoStarted = false;
    // Installed before SDL's video starts and removed after it has stopped.
    std::optional<CX11ErrorHandler> xErrors;
    std::string failure;
    std::thread::id uiThread;
    std::uint32_t postedEventType = 0; // SDL's event type for messages posted from other threads
    CX11DisplayWait displayWait;

    CWindowClassRegistry classes;
    std::vector<std::unique_ptr<CIcon>> icons;
    std::vector<std::unique_ptr<CSdlWindow>> windows;
    // Destroyed windows, kept until no call of their procedure can be running.
    std::vector<std::unique_ptr<CSdlWindow>> graveyard;
    int callDepth = 0;
    std::uintptr_t nextThreadTimerId = 1;

    std::deque<Message> queue;
    std::optional<std::int32_t> quitCode;
    CTimerList timers;

    // Input state as of the last event translated, and the state of the message
    // being handled now.
    std::uint32_t trackedInput = 0;
    // The pointer's place on the screen as the last X pointer event gave it.
    std::optional<Point> eventPointer;
    std::uint32_t currentInput = 0;
    Point currentCursor;
    CSdlWindow* capture = nullptr;

    // The insets the window manager gives a window with a caption: asked of the
    // manager at the first question about them; when it does not answer,
    // unknown until a captioned window has been shown once.
    std::optional<CInsets> managerInsets;
    // The manager's captioned frame, being asked while SDL starts.
    std::future<std::optional<CManagerFrame>> captionFrameAhead;
    // When the monitors last changed, until the windows have been kept on them,
    // and whether they have changed since the start.
    std::optional<std::uint32_t> monitorsChangedAt;
    bool monitorsChanged = false;
    bool managerAsked = false;
    // The insets it gives a window with a sizing border and no caption
    // (border-only Motif hints), asked and learnt alike.
    std::optional<CInsets> managerBorderInsets;
    bool managerBorderAsked = false;
    BareDecoration borderDecoration = BareDecoration::BorderAndHandles;
    std::optional<bool> opacitySupported;
    std::optional<std::int32_t> fontResolution;

    // Made at the first question about the joystick.
    std::unique_ptr<CJoystick> joystick;

    // While it lives, the window system answers the questions about the screen.
    class CScreenSource : public CScreenInfoSource {
    public:
        CScreenInfo screenInfo() const override;
    };
    CScreenSource screenSource;
    CScreenInfoRegistration screenRegistration{screenSource};
};

} // namespace platform::sdl
