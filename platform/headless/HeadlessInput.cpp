// Input on the headless window system: capture, the key and button state,
// the cursor, injected keys, mouse and frame actions, the focus, the message
// box and the joystick.

#include "platform/headless/HeadlessWindow.h"

namespace platform::headless {

// Keeps the simulated input state and delivers injected input by calling window procedures
// directly, past the message queue. sendKey and sendMouse update the key set and cursor first,
// then build the message flags from that state. The setters for keys and cursor hold inputLock,
// which makeMessage also holds while it stamps a message. Capture and focus are plain handles that
// destroyWindow clears. Setting the capture to an unknown handle leaves the holder unchanged, and
// the previous holder is returned either way.
WindowHandle CHeadlessWindowSystem::setCapture(WindowHandle window) {
    log("setCapture", "");
    const WindowHandle previous = captureWindow;
    if (find(window) != nullptr) {
        captureWindow = window;
    }
    return previous;
}

bool CHeadlessWindowSystem::releaseCapture() {
    log("releaseCapture", "");
    captureWindow = nullptr;
    return true;
}

WindowHandle CHeadlessWindowSystem::getCapture() {
    return captureWindow;
}

// Takes no lock itself, because makeMessage calls it with inputLock already held. Bit i stands for
// StampedKeys[i], so the left button and Shift together give 1 + 8 = 9.
std::uint32_t CHeadlessWindowSystem::stateBits() const {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < std::size(StampedKeys); ++i) {
        if (keysDown.count(StampedKeys[i]) != 0) {
            bits |= 1u << i;
        }
    }
    return bits;
}

bool CHeadlessWindowSystem::isKeyDown(std::int32_t virtualKey) {
    // While a message is dispatched, a stamped key reads as it was when the message was made, even
    // if it has changed since. Other keys fall through to the live set.
    if (dispatchState) {
        for (std::size_t i = 0; i < std::size(StampedKeys); ++i) {
            if (StampedKeys[i] == virtualKey) {
                return (*dispatchState & (1u << i)) != 0;
            }
        }
    }
    return keysDown.count(virtualKey) != 0;
}

Point CHeadlessWindowSystem::getCursorPos() {
    return cursor;
}

std::int32_t CHeadlessWindowSystem::messageBox(WindowHandle owner, const std::string& text,
                                               const std::string& caption, std::uint32_t flags) {
    log("messageBox", join({"\"" + caption + "\"", "\"" + text + "\""}));
    boxes.push_back({owner, text, caption, flags});
    // A copy, so the script's record stays valid if the script opens another box and boxes grows.
    const CMessageBoxRecord record = boxes.back();
    const bool takeFocus = config.messageBoxTakesFocus && owner != nullptr && focusWindow == owner;
    if (takeFocus) {
        setFocus(nullptr);
    }
    ++openBoxes;
    if (messageBoxScript) {
        messageBoxScript(*this, record);
    }
    --openBoxes;
    // The script may have destroyed the owner, so the focus goes back only if it still exists.
    if (takeFocus && find(owner) != nullptr) {
        setFocus(owner);
    }
    // The answer is IDOK whatever buttons the flags ask for.
    return IDOK;
}

std::uint32_t CHeadlessWindowSystem::joystickDeviceCount() {
    return joystickAttached ? 1 : 0;
}

JoystickResult CHeadlessWindowSystem::getJoystickPosition(std::uint32_t id, CJoystickState& state) {
    if (id != JoystickId1) {
        return JoystickResult::InvalidParam;
    }
    if (!joystickAttached) {
        return JoystickResult::Unplugged;
    }
    if (joystickError != JoystickResult::NoError) {
        return joystickError;
    }
    // The caller fills in size and flags, so they are saved across the copy of the whole state.
    const std::uint32_t size = state.size;
    const std::uint32_t flags = state.flags;
    state = joystick;
    state.size = size;
    state.flags = flags;
    return JoystickResult::NoError;
}

void CHeadlessWindowSystem::setKeyDown(std::int32_t virtualKey, bool down) {
    std::lock_guard<std::mutex> guard(inputLock);
    if (down) {
        keysDown.insert(virtualKey);
    } else {
        keysDown.erase(virtualKey);
    }
}

void CHeadlessWindowSystem::setCursorPos(Point screen) {
    std::lock_guard<std::mutex> guard(inputLock);
    cursor = screen;
}

LResult CHeadlessWindowSystem::sendKey(WindowHandle window, std::int32_t virtualKey, bool down) {
    // Done before the lookup and the Alt test: the key state changes even for an unknown window,
    // and a press of Alt itself goes out as a system key.
    setKeyDown(virtualKey, down);
    CWindow* w = find(window);
    if (w == nullptr) {
        return 0;
    }
    const bool system = isKeyDown(VK_MENU) || virtualKey == VK_F10;
    const std::uint32_t message =
        system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // Repeat count 1; bit 29 says Alt was held, bits 30 and 31 mark a release.
    LParam lParam = down ? 1 : static_cast<LParam>(0xC0000001u);
    // A press with Alt held gives 0x20000001.
    if (isKeyDown(VK_MENU)) {
        lParam |= LParam{1} << 29;
    }
    return w->procedure(window, message, static_cast<WParam>(virtualKey), lParam);
}

LResult CHeadlessWindowSystem::sendMouse(WindowHandle window, std::uint32_t message, Point client) {
    CWindow* w = find(window);
    if (w == nullptr) {
        return 0;
    }
    // The button state changes before the flags are built, so a button-down message carries its
    // own button's flag.
    switch (message) {
    case WM_LBUTTONDOWN:
        setKeyDown(VK_LBUTTON, true);
        break;
    case WM_LBUTTONUP:
        setKeyDown(VK_LBUTTON, false);
        break;
    case WM_RBUTTONDOWN:
        setKeyDown(VK_RBUTTON, true);
        break;
    case WM_RBUTTONUP:
        setKeyDown(VK_RBUTTON, false);
        break;
    case WM_MBUTTONDOWN:
        setKeyDown(VK_MBUTTON, true);
        break;
    case WM_MBUTTONUP:
        setKeyDown(VK_MBUTTON, false);
        break;
    default:
        break;
    }
    // With the client origin at (104, 124), a client point of (10, 10) puts the cursor at (114,
    // 134).
    const Point origin = w->clientOrigin();
    setCursorPos({origin.x + client.x, origin.y + client.y});
    WParam flags = 0;
    if (isKeyDown(VK_LBUTTON)) {
        flags |= MK_LBUTTON;
    }
    if (isKeyDown(VK_RBUTTON)) {
        flags |= MK_RBUTTON;
    }
    if (isKeyDown(VK_MBUTTON)) {
        flags |= MK_MBUTTON;
    }
    if (isKeyDown(VK_SHIFT)) {
        flags |= MK_SHIFT;
    }
    if (isKeyDown(VK_CONTROL)) {
        flags |= MK_CONTROL;
    }
    return w->procedure(window, message, flags, makeLParam(client.x, client.y));
}

void CHeadlessWindowSystem::setFocus(WindowHandle window) {
    if (window == focusWindow) {
        return;
    }
    const WindowHandle old = focusWindow;
    // Changed before either message goes out, so a handler that sets the same focus again returns
    // early instead of recursing.
    focusWindow = window;
    if (CWindow* w = find(old)) {
        w->procedure(old, WM_KILLFOCUS, reinterpret_cast<WParam>(window), 0);
    }
    // Looked up only now, because the WM_KILLFOCUS handler may have destroyed this window.
    if (CWindow* w = find(window)) {
        w->procedure(window, WM_SETFOCUS, reinterpret_cast<WParam>(old), 0);
    }
}

Rect CHeadlessWindowSystem::userSizing(WindowHandle window, WParam edge, Rect proposed) {
    CWindow* w = find(window);
    if (w == nullptr) {
        return proposed;
    }
    // The procedure can change the proposed rectangle through the pointer; the changed one is both
    // applied and returned.
    w->procedure(window, WM_SIZING, edge, lParamFromPointer(&proposed));
    if (CWindow* still = find(window)) {
        placeWindow(*still, proposed, false);
    }
    return proposed;
}

void CHeadlessWindowSystem::userMove(WindowHandle window, Point topLeft) {
    CWindow* w = find(window);
    if (w == nullptr) {
        return;
    }
    placeWindow(*w, {topLeft.x, topLeft.y, topLeft.x + w->outer.width(), topLeft.y + w->outer.height()},
                false);
}

LResult CHeadlessWindowSystem::userSysCommand(WindowHandle window, WParam command) {
    CWindow* w = find(window);
    return w == nullptr ? 0 : w->procedure(window, WM_SYSCOMMAND, command, 0);
}

} // namespace platform::headless
