#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/draw/Surface.h"
#include "platform/window/DefaultWindowProc.h"
#include "platform/window/TimerList.h"
#include "platform/window/WindowClassRegistry.h"
#include "platform/window/WindowProperties.h"
#include "platform/window/WindowSystem.h"

// A complete window system that lives in memory: scripted screen, work area
// and frame metrics, a log of the calls made to it, a framebuffer per window
// that records what was copied onto it, injected input and a virtual clock that
// fires the timers. Deterministic: nothing depends on real time or a display.
//
// Implemented: every call, with the timers, classes, properties and creation
//   messages of platform/window/ and its default window procedure; frames of
//   the configured insets; the test's own controls below (clock, input, frame
//   actions, message-box script, joystick, inspection).
// Missing: real time, a display, pixels anyone sees, character messages
//   (translateMessage makes none), a colour key on layered windows.
// Needs: the portable platform layer only.
// Files: HeadlessWindowSystem.cpp (windows, frames, screen), HeadlessMessages.cpp
//   (queue, timers, painting), HeadlessInput.cpp (capture, keys, pointer, focus,
//   frame actions, message box, joystick), HeadlessCallLog.cpp (call log,
//   inspection); HeadlessWindow.h is what they share.
namespace platform::headless {

// The screen and frames the system pretends to have.
struct CHeadlessConfig {
    std::int32_t screenWidth = 1024;
    std::int32_t screenHeight = 768;
    Rect workArea{0, 0, 1024, 738};  // a 30-pixel task bar at the bottom
    std::int32_t sizingFrame = 4;    // side inset of a sizing border (WS_THICKFRAME)
    std::int32_t dialogFrame = 3;    // side inset of a fixed frame (WS_DLGFRAME without WS_THICKFRAME)
    std::int32_t border = 1;         // side inset of a thin border (WS_BORDER alone)
    std::int32_t captionHeight = 19; // top inset added by a caption (WS_CAPTION)
    bool layeredSupported = true;
    std::int32_t logicalPixelsPerInchY = DefaultLogicalPixelsPerInch;
    // Several monitors, the primary one first; when empty, the one screen
    // above with its work area.
    std::vector<MonitorInfo> monitors;
    // The message box takes the focus from its owner while it is open.
    bool messageBoxTakesFocus = true;
    // No window can be made (as without a display); lastErrorText says this.
    std::string windowFailure;

    // A 1024 x 768 screen with a task bar of that height at the bottom or the top.
    static CHeadlessConfig withTaskbar(std::int32_t height, bool atTop);
};

// One call made to the window system, with its arguments as text.
struct CCallRecord {
    std::string name;
    std::string args;
    std::string text() const { return name + "(" + args + ")"; }
};

// A message box as the program showed it.
struct CMessageBoxRecord {
    WindowHandle owner = nullptr;
    std::string text;
    std::string caption;
    std::uint32_t flags = 0;
};

class CHeadlessWindowSystem : public CWindowSystem, private CDefaultWindowActions {
public:
    explicit CHeadlessWindowSystem(CHeadlessConfig config = {});
    ~CHeadlessWindowSystem() override;
    CHeadlessWindowSystem(const CHeadlessWindowSystem&) = delete;
    CHeadlessWindowSystem& operator=(const CHeadlessWindowSystem&) = delete;

    // The window system.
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
    std::int32_t logicalPixelsPerInchY() override { return config.logicalPixelsPerInchY; }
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
    std::string lastErrorText() override { return lastError; }

    // As the loss of a real display: calls the display-lost handler, if one is set. The process
    // goes on.
    void loseDisplay() {
        if (displayLostHandler()) {
            displayLostHandler()();
        }
    }

    // The call log: every call above except the pure queries (getProp,
    // getWindowRect, getClientRect, adjustWindowRect, the style getters,
    // getCapture, isKeyDown, getCursorPos, systemMetric, getWorkArea,
    // layeredAttributesSupported, the joystick reads and the queue calls),
    // in order.
    const std::vector<CCallRecord>& calls() const { return callLog; }
    // The calls' texts, optionally only those with one of the given names.
    std::vector<std::string> callTexts(const std::set<std::string>& names = {}) const;
    void clearCalls() { callLog.clear(); }

    // The virtual clock, in milliseconds since the system was made.
    std::uint32_t now() const { return clock; }
    // Moves the clock on without delivering anything: timers that come due get
    // their one pending tick.
    void advanceClock(std::uint32_t ms);
    // Dispatches every message that is ready now (posted messages, paints,
    // pending timer ticks) without moving the clock; returns how many.
    // Stops at WM_QUIT, which stays queued for getMessage.
    int pumpMessages();
    // Runs the program for that long: the clock moves from timer deadline to
    // timer deadline and everything due is dispatched at each.
    void runFor(std::uint32_t ms);
    // Whether a WM_QUIT is waiting, and its exit code.
    bool quitPosted() const { return quitRequested; }
    std::int32_t quitCode() const { return quitExitCode; }

    // Input. The key state is what isKeyDown answers, and is also stamped on
    // every message posted from now on.
    void setKeyDown(std::int32_t virtualKey, bool down);
    void setCursorPos(Point screen);
    // Sends a key message (WM_KEYDOWN or WM_KEYUP, or the WM_SYS variants
    // while Alt is held) to the window as a real key would, with the key state
    // updated first.
    LResult sendKey(WindowHandle window, std::int32_t virtualKey, bool down);
    // Sends a mouse message at a client point; the cursor moves there on the
    // screen first, and wParam gets the MK_ flags of the current state.
    LResult sendMouse(WindowHandle window, std::uint32_t message, Point client);
    // Moves the keyboard focus: WM_KILLFOCUS to the old window, WM_SETFOCUS to the new.
    void setFocus(WindowHandle window);
    WindowHandle focus() const { return focusWindow; }

    // The user's actions on the frame.
    // A live resize step: WM_SIZING with the proposed rectangle, then the
    // window takes the rectangle as the procedure left it. Returns that rectangle.
    Rect userSizing(WindowHandle window, WParam edge, Rect proposed);
    // A move by the caption: the window moves there (WM_MOVE) without a resize.
    void userMove(WindowHandle window, Point topLeft);
    // A system command from the frame's buttons or menu, through WM_SYSCOMMAND.
    LResult userSysCommand(WindowHandle window, WParam command);

    // The message box: everything shown, and what happens while one is open
    // (the callback may pump messages or run the clock; the box answers OK when
    // it returns).
    const std::vector<CMessageBoxRecord>& messageBoxes() const { return boxes; }
    void setMessageBoxScript(std::function<void(CHeadlessWindowSystem&, const CMessageBoxRecord&)> script) {
        messageBoxScript = std::move(script);
    }
    bool messageBoxOpen() const { return openBoxes > 0; }

    // Joystick 1: absent until attached; a failing joystick answers the given
    // error (NoError makes it work again).
    void attachJoystick(bool attached) { joystickAttached = attached; }
    void setJoystickState(const CJoystickState& state) { joystick = state; }
    void setJoystickError(JoystickResult result) { joystickError = result; }

    // Inspection of a window.
    bool isWindow(WindowHandle window) const;
    bool isVisible(WindowHandle window) const;
    bool isMinimized(WindowHandle window) const;
    bool isMaximized(WindowHandle window) const;
    std::string windowText(WindowHandle window) const;
    std::optional<Rect> windowRegion(WindowHandle window) const;
    // Opacity the user sees: 255 unless the window is layered.
    std::uint8_t opacity(WindowHandle window) const;
    // Frame insets the window has now: side, and top beyond the side.
    Size frameInsets(WindowHandle window) const;
    // What the window shows: everything copied onto it, in a client-size buffer.
    const CSurface& framebuffer(WindowHandle window) const;
    bool timerExists(WindowHandle window, std::uintptr_t id) const;
    std::uint32_t timerInterval(WindowHandle window, std::uintptr_t id) const;
    std::size_t queuedMessages() const;
    // The only window, or the most recent one still alive.
    WindowHandle lastWindow() const;

private:
    // The window-manager side of the default window procedure.
    void markPainted(WindowHandle window) override;
    void minimiseWindow(WindowHandle window) override;
    void maximiseWindow(WindowHandle window) override;
    void restoreWindow(WindowHandle window) override;

    struct CWindow;

    CWindow* find(WindowHandle window);
    const CWindow* find(WindowHandle window) const;
    void log(std::string name, std::string args);
    Size insetsFor(std::uint32_t style) const;
    void placeWindow(CWindow& w, const Rect& outer, bool frameChanged);
    std::uint32_t stateBits() const;
    bool nextReadyMessage(Message& out);
    std::optional<std::uint32_t> nextDeadline() const;
    void markDueTimers();
    Message makeMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) const;

    CHeadlessConfig config;
    std::string lastError;
    std::vector<CCallRecord> callLog;
    CWindowClassRegistry classes;
    std::map<std::uintptr_t, std::unique_ptr<CWindow>> windows;
    std::uintptr_t nextWindowId = 0x1000;
    std::map<std::string, std::unique_ptr<CSurface>> iconResources;
    std::vector<std::unique_ptr<CSurface>> loadedIcons;

    mutable std::mutex queueLock; // guards queue, quitRequested and quitExitCode
    std::deque<Message> queue;
    bool quitRequested = false;
    std::int32_t quitExitCode = 0;

    CTimerList timers;
    std::atomic<std::uint32_t> clock{0}; // read by posts from other threads

    // Written on the UI thread under inputLock, which posts from other threads
    // take to stamp their message.
    mutable std::mutex inputLock;
    std::set<std::int32_t> keysDown;
    Point cursor;
    std::optional<std::uint32_t> dispatchState; // input state of the message being dispatched
    WindowHandle captureWindow = nullptr;
    WindowHandle focusWindow = nullptr;

    std::vector<CMessageBoxRecord> boxes;
    std::function<void(CHeadlessWindowSystem&, const CMessageBoxRecord&)> messageBoxScript;
    int openBoxes = 0;

    bool joystickAttached = false;
    CJoystickState joystick;
    JoystickResult joystickError = JoystickResult::NoError;
};

} // namespace platform::headless
