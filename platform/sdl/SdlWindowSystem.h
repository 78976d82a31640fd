#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/x11/X11BareDecoration.h"
#include "platform/sdl/x11/X11DisplayWait.h"
#include "platform/sdl/x11/X11Errors.h"
#include "platform/sdl/x11/X11FrameProbe.h"
#include "platform/window/DefaultWindowProc.h"
#include "platform/window/ScreenInfo.h"
#include "platform/window/TimerList.h"
#include "platform/window/WindowClassRegistry.h"
#include "platform/window/WindowSystem.h"

union SDL_Event;

// The window system on SDL2 (X11 or Wayland on Linux). One UI thread makes
// every call; postMessage may come from any thread. The message queue is fed
// from SDL's events, the timers are a list of deadlines, and getMessage sleeps
// in SDL until the next event or deadline, so an idle program costs no CPU.
//
// Frames are the window manager's: the outer rectangle of a window is its
// client area grown by the manager's left inset on the left, right and bottom
// and by its top inset on top (the frame shape the layers above work with);
// left and top are exact, so a window placed by its outer corner has its
// client area exactly where the manager puts it. Without a manager, or for a
// window with neither caption nor sizing border, the insets are 0. A window
// with a sizing border and no caption asks the manager for a border with
// resize handles and no title bar; where the manager draws no border, it is
// resized from a thin band along the inside of its edges.
//
// SIGTERM, SIGINT and SIGHUP ask every window to close, as the user would. A
// display named in DISPLAY or WAYLAND_DISPLAY is the only one tried; a lost X
// connection ends the process (see x11/X11Errors.h).
//
// getFrameExtents gives the manager's own bottom border, which may be deeper
// than the sides. A client size the manager keeps instead of the one asked (a
// tiling manager's tile) becomes the window's, and is not asked for again. The
// smallest client the manager lets the user make comes from the window's
// WM_GETMINMAXINFO.
namespace platform::sdl {

class CSdlWindow;
class CSdlMessageBox;
struct CConfigureNotice;

class CSdlWindowSystem : public CWindowSystem, private CDefaultWindowActions {
public:
    CSdlWindowSystem();
    ~CSdlWindowSystem() override;
    CSdlWindowSystem(const CSdlWindowSystem&) = delete;
    CSdlWindowSystem& operator=(const CSdlWindowSystem&) = delete;

    // Why the last window could not be made (no display, for instance);
    // empty while nothing has failed.
    std::string lastErrorText() override;
    // Connects to the display now; false, with lastErrorText saying why, when
    // there is none that shows windows to the user.
    bool openDisplay();

    bool registerClass(const WindowClass& windowClass) override;
    IconHandle loadIcon(InstanceHandle instance, const ResourceName& name) override;
    WindowHandle createWindow(std::uint32_t exStyle, const std::string& className, const std::string& title,
                              std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, WindowHandle parent, InstanceHandle instance,
                              void* createParam) override;
    bool destroyWindow(WindowHandle window) override;
    LResult defWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) override;

    bool setProp(WindowHandle window, std::string_view name, void* value) override;
    void* getProp(WindowHandle window, std::string_view name) override;
    void* removeProp(WindowHandle window, std::string_view name) override;

    bool showWindow(WindowHandle window, std::int32_t command) override;
    void updateWindow(WindowHandle window) override;
    bool setWindowText(WindowHandle window, const std::string& text) override;
    bool setWindowPos(WindowHandle window, WindowHandle insertAfter, std::int32_t x, std::int32_t y,
                      std::int32_t width, std::int32_t height, std::uint32_t flags) override;
    Rect getWindowRect(WindowHandle window) override;
    Rect getClientRect(WindowHandle window) override;
    Rect adjustWindowRect(const Rect& client, std::uint32_t style, bool hasMenu,
                          std::uint32_t exStyle) override;
    Rect getFrameExtents(WindowHandle window) override;
    std::uint32_t getWindowStyle(WindowHandle window) override;
    std::uint32_t setWindowStyle(WindowHandle window, std::uint32_t style) override;
    std::uint32_t getWindowExStyle(WindowHandle window) override;
    std::uint32_t setWindowExStyle(WindowHandle window, std::uint32_t exStyle) override;
    bool setWindowRegion(WindowHandle window, std::optional<Rect> region, bool redraw) override;

    bool layeredAttributesSupported() override;
    bool setLayeredAttributes(WindowHandle window, std::uint32_t colourKey, std::uint8_t alpha,
                              std::uint32_t flags) override;

    WindowHandle setCapture(WindowHandle window) override;
    bool releaseCapture() override;
    WindowHandle getCapture() override;
    bool isKeyDown(std::int32_t virtualKey) override;
    Point getCursorPos() override;

    std::int32_t systemMetric(SystemMetric index) override;
    Rect getWorkArea() override;
    // The desktop's Xft.dpi, read once at the first question.
    std::int32_t logicalPixelsPerInchY() override;
    // SDL's displays, each with its usable area; SDL lists the primary first.
    std::vector<MonitorInfo> monitors() override;

    std::int32_t messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                            std::uint32_t flags) override;

    bool getMessage(Message& out) override;
    bool translateMessage(const Message& message) override;
    LResult dispatchMessage(const Message& message) override;
    bool postMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) override;
    LResult sendMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) override;
    void postQuitMessage(std::int32_t exitCode) override;

    std::uintptr_t setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t intervalMs,
                            TimerProc procedure) override;
    bool killTimer(WindowHandle window, std::uintptr_t id) override;

    void beginPaint(WindowHandle window, PaintInfo& paint) override;
    void endPaint(WindowHandle window, const PaintInfo& paint) override;
    void copyToWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, const CSurface& source, std::int32_t sourceX,
                      std::int32_t sourceY) override;

    bool addIconResource(const ResourceName& name, const CSurface& image) override;

    std::uint32_t joystickDeviceCount() override;
    JoystickResult getJoystickPosition(std::uint32_t id, CJoystickState& state) override;

private:
    // The window-manager side of the default window procedure.
    void markPainted(WindowHandle window) override;
    void minimiseWindow(WindowHandle window) override;
    void maximiseWindow(WindowHandle window) override;
    void restoreWindow(WindowHandle window) override;

    friend class CSdlMessageBox;

    struct CIcon;

    // Starts SDL's video for the first window; false (with the failure noted) when
    // there is no display.
    bool startVideo();
    CSdlWindow* find(WindowHandle window) const;
    CSdlWindow* findBySdlId(std::uint32_t sdlWindowId) const;
    static WindowHandle handleOf(CSdlWindow* window);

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
    struct CInsets {
        std::int32_t side = 0;
        std::int32_t top = 0;
        // The manager's bottom border, which the frame shape takes as deep as the sides.
        std::int32_t bottom = 0;
    };
    // What a style asks the manager to draw around the window.
    enum class CFrameKind { Captioned, Bordered, Bare };
    static CFrameKind frameKindOf(std::uint32_t style);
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
    static void drawOwnBorder(SDL_Surface* target);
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

    struct CJoystickHolder;
    std::unique_ptr<CJoystickHolder> joystick;

    // While it lives, the window system answers the questions about the screen.
    class CScreenSource : public CScreenInfoSource {
    public:
        CScreenInfo screenInfo() const override;
    };
    CScreenSource screenSource;
    CScreenInfoRegistration screenRegistration{screenSource};
};

} // namespace platform::sdl
