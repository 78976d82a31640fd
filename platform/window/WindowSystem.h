#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/LogicalResolution.h"
#include "platform/window/Joystick.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"
#include "platform/window/WindowTypes.h"

// The window system as the layers above see it: windows with a window
// procedure, their messages, timers, input state, the screen, and the copy of a
// back buffer onto a window. Each operation keeps the meaning of the classic
// window-system call it stands for: what passes in, what the caller gets back,
// and which messages it causes (numbers and parameter packing in
// WindowMessages.h).
//
// Contract for backends:
// - Threading: one UI thread makes every call, except postMessage, which any
//   thread may call (the music player posts its notice from the audio thread).
// - Selection: the program installs one backend at start-up with
//   setWindowSystem (the real program its SDL backend, tests the headless one)
//   and the shell reaches it through windowSystem(). The backend object must
//   outlive every window made through it.
// - Messages caused by a call are sent synchronously through the window
//   procedure before the call returns: createWindow sends WM_NCCREATE (the
//   default answer 1 lets creation go on; 0 makes it fail) and WM_CREATE, each
//   with the CreateRecord in lParam; setWindowPos sends WM_SIZE when the client
//   size changes and whenever a SWP_FRAMECHANGED call changes the frame's
//   insets, and WM_MOVE when the client origin moves; destroyWindow sends
//   WM_DESTROY then WM_NCDESTROY; showWindow sends WM_SHOWWINDOW; sendMessage
//   calls the procedure directly.
// - Timers are periodic; a timer has at most one pending tick, produced when
//   the queue holds nothing else, after every posted message; killTimer drops a
//   pending tick too. A tick of a timer with a procedure is a WM_TIMER whose
//   Message carries the procedure, and dispatchMessage calls the procedure
//   instead of the window procedure.
// - Key and button state asked while a message is dispatched is the state that
//   came with that message's event (Message::inputState).
// - Moves made by the user or the window manager are reported with WM_MOVE
//   (the client area's new origin); the shell keeps its stored position by it.
// - Showing a window (SW_SHOW, SW_SHOWNORMAL, SW_RESTORE) gives it the
//   keyboard focus when no window has it; focus changes arrive as
//   WM_KILLFOCUS and WM_SETFOCUS.
// - A user's live resize goes through WM_SIZING (the window takes the rectangle
//   as the procedure leaves it), and only a window whose style has
//   WS_THICKFRAME can be resized by the user; a maximise or minimise request goes through
//   WM_SYSCOMMAND first and is carried out by defWindowProc only.
namespace platform {

class CSurface;

// Indices of systemMetric.
enum class SystemMetric : std::int32_t {
    ScreenWidth = 0,
    ScreenHeight = 1,
    CaptionHeight = 4,     // height of a caption bar
    BorderHeight = 6,      // a thin border
    DialogFrameHeight = 8, // a fixed (not sizing) frame
};

// One monitor of the screen and the part of it not covered by task bars, in
// screen coordinates.
struct MonitorInfo {
    Rect monitor;
    Rect work;
    friend bool operator==(const MonitorInfo&, const MonitorInfo&) = default;
};

class CWindowSystem {
public:
    virtual ~CWindowSystem() = default;

    // Window classes and windows.
    // False when the class cannot be registered (also when its name is taken).
    virtual bool registerClass(const WindowClass& windowClass) = 0;
    // Null when the icon resource does not exist; a missing icon is not an error.
    virtual IconHandle loadIcon(InstanceHandle instance, const ResourceName& name) = 0;
    // The window (not yet shown) or null. x or y CW_USEDEFAULT lets the system
    // place it. createParam reaches WM_NCCREATE and WM_CREATE as the first
    // member of the CreateRecord.
    virtual WindowHandle createWindow(std::uint32_t exStyle, const std::string& className,
                                      const std::string& title, std::uint32_t style, std::int32_t x,
                                      std::int32_t y, std::int32_t width, std::int32_t height,
                                      WindowHandle parent, InstanceHandle instance, void* createParam) = 0;
    virtual bool destroyWindow(WindowHandle window) = 0;
    // Default handling of a message the window procedure does not handle itself.
    virtual LResult defWindowProc(WindowHandle window, std::uint32_t message, WParam wParam,
                                  LParam lParam) = 0;

    // Named window properties: one pointer per name and window.
    virtual bool setProp(WindowHandle window, std::string_view name, void* value) = 0;
    virtual void* getProp(WindowHandle window, std::string_view name) = 0;    // null when absent
    virtual void* removeProp(WindowHandle window, std::string_view name) = 0; // the removed value

    // Visibility, title, placement.
    // SW_ command; returns whether the window was visible before.
    virtual bool showWindow(WindowHandle window, std::int32_t command) = 0;
    // Sends WM_PAINT at once when part of the client area needs painting.
    virtual void updateWindow(WindowHandle window) = 0;
    virtual bool setWindowText(WindowHandle window, const std::string& text) = 0;
    // Moves and/or sizes the outer window (screen coordinates); SWP_ flags.
    // insertAfter is not used by this program and must be null.
    virtual bool setWindowPos(WindowHandle window, WindowHandle insertAfter, std::int32_t x, std::int32_t y,
                              std::int32_t width, std::int32_t height, std::uint32_t flags) = 0;
    // The outer window on the screen.
    virtual Rect getWindowRect(WindowHandle window) = 0;
    // The client area in client coordinates: (0, 0, width, height).
    virtual Rect getClientRect(WindowHandle window) = 0;
    // Grows a client rectangle to the window rectangle a window of that style
    // would have. A backend without frames of its own answers the rectangle unchanged.
    virtual Rect adjustWindowRect(const Rect& client, std::uint32_t style, bool hasMenu,
                                  std::uint32_t exStyle) = 0;
    // The depth of the frame the system draws on each side of the window's
    // client area (left, top, right, bottom), as the window manager reports
    // it: the bottom may be deeper than in the frame shape of getWindowRect,
    // whose bottom border is as wide as the sides. By default that shape, from
    // adjustWindowRect of the window's styles.
    virtual Rect getFrameExtents(WindowHandle window);
    // The window's style and extended style; the setters return the previous
    // value. A style change reaches the frame at the next setWindowPos with
    // SWP_FRAMECHANGED.
    virtual std::uint32_t getWindowStyle(WindowHandle window) = 0;
    virtual std::uint32_t setWindowStyle(WindowHandle window, std::uint32_t style) = 0;
    virtual std::uint32_t getWindowExStyle(WindowHandle window) = 0;
    virtual std::uint32_t setWindowExStyle(WindowHandle window, std::uint32_t exStyle) = 0;
    // The visible part of the window, in window coordinates: nullopt for the
    // whole window, an empty rectangle for nothing at all.
    virtual bool setWindowRegion(WindowHandle window, std::optional<Rect> region, bool redraw) = 0;

    // Per-window opacity.
    // Whether setLayeredAttributes can work at all on this system.
    virtual bool layeredAttributesSupported() = 0;
    // Opacity (alpha 0..255 with LWA_ALPHA) of a window that has WS_EX_LAYERED
    // in its extended style; removing that style makes it opaque again.
    virtual bool setLayeredAttributes(WindowHandle window, std::uint32_t colourKey, std::uint8_t alpha,
                                      std::uint32_t flags) = 0;

    // Mouse capture and input state.
    // Mouse messages go to this window even outside it; returns the previous capture.
    virtual WindowHandle setCapture(WindowHandle window) = 0;
    virtual bool releaseCapture() = 0;
    virtual WindowHandle getCapture() = 0;
    // Whether the key or mouse button (VK_ code) is held, as of the message
    // being dispatched (see the contract above).
    virtual bool isKeyDown(std::int32_t virtualKey) = 0;
    // The pointer position on the screen, as of the message being dispatched.
    virtual Point getCursorPos() = 0;

    // The screen.
    virtual std::int32_t systemMetric(SystemMetric index) = 0;
    // The part of the screen not covered by task bars, in screen coordinates.
    virtual Rect getWorkArea() = 0;
    // Pixels per logical inch vertically, which turn point sizes into pixels
    // (the device capability of a context compatible with the screen): the
    // desktop's font resolution. Where each monitor has its own (Windows), the
    // one of the monitor that holds the program's window, which changes only
    // with a size report (WM_SIZE) that follows a move to another monitor.
    virtual std::int32_t logicalPixelsPerInchY() { return DefaultLogicalPixelsPerInch; }
    // The monitors, the primary one first. A system that knows only one
    // screen answers the screen and its work area.
    virtual std::vector<MonitorInfo> monitors();
    // The monitor that holds the largest part of the window; the primary one
    // for a null window and for a window on no monitor.
    MonitorInfo monitorFromWindow(WindowHandle window);

    // A modal box with a text (line feeds and tab stops), a caption and an OK
    // button, centred over its owner. It returns when the user closes it; while
    // it is open, the owner's paint and timer messages keep being dispatched.
    // Answers IDOK.
    virtual std::int32_t messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                                    std::uint32_t flags) = 0;

    // The message queue of the UI thread.
    // Waits for the next message; false when it is WM_QUIT (out.wParam holds the
    // exit code). Never busy-waits: it sleeps until an event or a timer is due.
    virtual bool getMessage(Message& out) = 0;
    // Makes character messages of key messages; true when one was made.
    virtual bool translateMessage(const Message& message) = 0;
    // Hands the message to its window's procedure (or its timer's procedure).
    virtual LResult dispatchMessage(const Message& message) = 0;
    // Queues a message and returns at once. Callable from any thread.
    virtual bool postMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) = 0;
    // Calls the window's procedure at once and returns its result.
    virtual LResult sendMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) = 0;
    // getMessage answers false once the queue reaches this point.
    virtual void postQuitMessage(std::int32_t exitCode) = 0;

    // Timers. A timer is known by its window and id; setting it again replaces
    // it (new interval, the pending tick kept). procedure null: WM_TIMER goes to
    // the window procedure. Returns the id, or 0 on failure.
    virtual std::uintptr_t setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t intervalMs,
                                    TimerProc procedure) = 0;
    virtual bool killTimer(WindowHandle window, std::uintptr_t id) = 0;

    // Painting.
    // Marks the client area as painted; to be paired with endPaint.
    virtual void beginPaint(WindowHandle window, PaintInfo& paint) = 0;
    virtual void endPaint(WindowHandle window, const PaintInfo& paint) = 0;
    // The window's drawing surface: copies width x height pixels of source from
    // (sourceX, sourceY) to the client area at (x, y), clipped to both.
    virtual void copyToWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, const CSurface& source, std::int32_t sourceX,
                              std::int32_t sourceY) = 0;

    // Icons: the program's icon resources, by name, as loadIcon finds them. Icon
    // pixels carry their opacity in the top byte: 0xFF opaque, 0 transparent.
    virtual bool addIconResource(const ResourceName& name, const CSurface& image) = 0;

    // Joystick 1, polled by the shell's joystick timer.
    // Number of joystick devices; 0 when there is no joystick input at all.
    virtual std::uint32_t joystickDeviceCount() = 0;
    // Fills every member of state except size and flags; on any result other
    // than NoError the record is left unchanged.
    virtual JoystickResult getJoystickPosition(std::uint32_t id, CJoystickState& state) = 0;

    // Why the last registerClass or createWindow failed, in a few words for
    // the debug output; empty when the backend does not know.
    virtual std::string lastErrorText() { return {}; }

    // When the connection to the display is lost for good, the backend calls
    // the handler once, on whichever thread found out, and then ends the
    // process with exit code 1 after a notice that names the display. The
    // handler may only touch memory and files, never the window system. An
    // empty handler removes it. Set and removed on the UI thread.
    void setDisplayLostHandler(std::function<void()> handler) { displayLost = std::move(handler); }

protected:
    const std::function<void()>& displayLostHandler() const { return displayLost; }

private:
    std::function<void()> displayLost;
};

// The window system the program runs on. Call windowSystem() only after one
// has been installed.
CWindowSystem& windowSystem();
bool hasWindowSystem();
// Installs a window system (null removes it) and returns the previous one.
CWindowSystem* setWindowSystem(CWindowSystem* system);

// Installs a window system for the lifetime of the object and restores the
// previous one afterwards.
class CWindowSystemScope {
public:
    explicit CWindowSystemScope(CWindowSystem& system) : previous(setWindowSystem(&system)) {}
    ~CWindowSystemScope() { setWindowSystem(previous); }
    CWindowSystemScope(const CWindowSystemScope&) = delete;
    CWindowSystemScope& operator=(const CWindowSystemScope&) = delete;

private:
    CWindowSystem* previous;
};

} // namespace platform
