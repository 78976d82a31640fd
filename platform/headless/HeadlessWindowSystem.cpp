// The headless window system: classes, icons, windows, their frames and
// placement, properties, styles and opacity, and the scripted screen.

#include "platform/headless/HeadlessWindow.h"

#include <utility>

#include "platform/window/CreationSequence.h"
#include "platform/window/DefaultWindowProc.h"

namespace platform::headless {

// Creates, places, shows and destroys simulated windows, calling their procedures directly. The
// windows map owns the records, and find turns a handle back into one. Moves and resizes go
// through placeWindow, which updates the rectangle, insets and framebuffer before it sends
// messages. A procedure may destroy its window, so code that needs the record after such a call
// looks it up again, except in destroyWindow, whose flag bars a second destruction. Sizes come
// from config: withTaskbar with height 40 on a 1080-high screen leaves a work area from 0 to 1040,
// or from 40 to 1080 with atTop.
CHeadlessConfig CHeadlessConfig::withTaskbar(std::int32_t height, bool atTop) {
    CHeadlessConfig config;
    config.workArea = atTop ? Rect{0, height, config.screenWidth, config.screenHeight}
                            : Rect{0, 0, config.screenWidth, config.screenHeight - height};
    return config;
}

CHeadlessWindowSystem::CHeadlessWindowSystem(CHeadlessConfig config) : config(std::move(config)) {}

CHeadlessWindowSystem::~CHeadlessWindowSystem() = default;

// The handle is the id cast to a pointer and must not be dereferenced. The record found stays in
// place until its entry is erased, whatever other windows are added.
CHeadlessWindowSystem::CWindow* CHeadlessWindowSystem::find(WindowHandle window) {
    auto it = windows.find(reinterpret_cast<std::uintptr_t>(window));
    return it == windows.end() ? nullptr : it->second.get();
}

const CHeadlessWindowSystem::CWindow* CHeadlessWindowSystem::find(WindowHandle window) const {
    auto it = windows.find(reinterpret_cast<std::uintptr_t>(window));
    return it == windows.end() ? nullptr : it->second.get();
}

Size CHeadlessWindowSystem::insetsFor(std::uint32_t style) const {
    std::int32_t side = 0;
    // The first match decides the side, so a sizing frame wins over a dialog frame, and that over
    // a plain border.
    if (style & WS_THICKFRAME) {
        side = config.sizingFrame;
    } else if (style & WS_DLGFRAME) {
        side = config.dialogFrame;
    } else if (style & WS_BORDER) {
        side = config.border;
    }
    // WS_CAPTION is made of several bits, WS_BORDER among them, so the whole mask is compared;
    // otherwise a window with only a border would get a caption.
    std::int32_t top = (style & WS_CAPTION) == WS_CAPTION ? config.captionHeight : 0;
    return {side, top};
}

// Puts the window at outer and reports what changed: WM_MOVE when the client
// origin moved, WM_SIZE when the client size changed or a frame change gave
// the window other insets.
void CHeadlessWindowSystem::placeWindow(CWindow& w, const Rect& outer, bool frameChanged) {
    // Copied because the WM_MOVE handler may destroy the record that w refers to.
    const WindowHandle handle = w.handle;
    const Size oldInsets = w.insets;
    const Size oldClient = w.clientSize();
    const Point oldOrigin = w.clientOrigin();
    w.outer = outer;
    // Without a frame change the old insets stay, even if the style now calls for others.
    if (frameChanged) {
        w.insets = insetsFor(w.style);
    }
    const Size client = w.clientSize();
    const Point origin = w.clientOrigin();
    // The framebuffer's size is checked as well because it can differ from the client size:
    // minimising makes the client size zero but leaves the framebuffer alone.
    if (client != oldClient || w.framebuffer.width() != client.width ||
        w.framebuffer.height() != client.height) {
        CSurface resized(client.width, client.height);
        // Keeps the old picture from the top left corner, as far as both sizes overlap.
        copyPixels(resized, 0, 0, client.width, client.height, w.framebuffer, 0, 0);
        w.framebuffer = std::move(resized);
        w.needsPaint = true;
    }
    if (origin != oldOrigin) {
        w.procedure(handle, WM_MOVE, 0, makeLParam(origin.x, origin.y));
    }
    CWindow* still = find(handle);
    if (still != nullptr && (client != oldClient || (frameChanged && still->insets != oldInsets))) {
        // Callers must set or clear maximized before placing the window, or WM_SIZE would report
        // the wrong kind.
        const WParam kind = still->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        still->procedure(handle, WM_SIZE, kind, makeLParam(client.width, client.height));
    }
}

bool CHeadlessWindowSystem::registerClass(const WindowClass& windowClass) {
    log("registerClass", "\"" + windowClass.className + "\"");
    return classes.add(windowClass, lastError);
}

IconHandle CHeadlessWindowSystem::loadIcon(InstanceHandle, const ResourceName& name) {
    log("loadIcon", resourceText(name));
    // A number is keyed with a leading #, so number 5 and the text "#5" name the same icon.
    auto it = iconResources.find(resourceKey(name));
    if (it == iconResources.end()) {
        return nullptr;
    }
    // The handle points at the surface that iconResources owns, so the caller must not free it.
    return reinterpret_cast<IconHandle>(it->second.get());
}

bool CHeadlessWindowSystem::addIconResource(const ResourceName& name, const CSurface& image) {
    log("addIconResource", resourceText(name));
    // Adding a name again frees the earlier surface, which ends the life of icon handles loaded
    // from it.
    iconResources[resourceKey(name)] = std::make_unique<CSurface>(image);
    return true;
}

WindowHandle CHeadlessWindowSystem::createWindow(std::uint32_t exStyle, const std::string& className,
                                                 const std::string& title, std::uint32_t style,
                                                 std::int32_t x, std::int32_t y, std::int32_t width,
                                                 std::int32_t height, WindowHandle parent,
                                                 InstanceHandle instance, void* createParam) {
    log("createWindow", join({hex(exStyle), "\"" + className + "\"", "\"" + title + "\"", hex(style), num(x),
                              num(y), num(width), num(height)}));
    const WindowClass* windowClass = classes.find(className, lastError);
    if (windowClass == nullptr) {
        return nullptr;
    }
    // Checked after the class lookup, so an unknown class reports its own error even when a
    // failure is scripted.
    if (!config.windowFailure.empty()) {
        lastError = config.windowFailure;
        return nullptr;
    }
    auto w = std::make_unique<CWindow>();
    // Ids are not reused, so a handle to a destroyed window does not come to mean a newer one.
    w->id = nextWindowId++;
    w->handle = reinterpret_cast<WindowHandle>(w->id);
    w->procedure = windowClass->procedure;
    w->className = className;
    w->title = title;
    w->style = style;
    w->exStyle = exStyle;
    w->insets = insetsFor(style);
    // A default in either coordinate replaces both with the work area's corner.
    if (x == CW_USEDEFAULT || y == CW_USEDEFAULT) {
        x = config.workArea.left;
        y = config.workArea.top;
    }
    w->outer = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    const Size client = w->clientSize();
    w->framebuffer = CSurface(client.width, client.height);
    CWindow& made = *w;
    const WindowHandle handle = made.handle;
    // Entered before any creation message is sent, so the procedure can already use the handle.
    // The reference made stays valid because only the pointer moves.
    windows.emplace(made.id, std::move(w));

    const CreateRecord record = makeCreateRecord(exStyle, className, title, style, x, y, width, height,
                                                 parent, instance, createParam);
    MinMaxInfo limits{};
    // With a work area 1920 wide and a side of 4, the width is 1928 at position -4, so the side
    // frames hang over the edges and the client spans 0 to 1920.
    limits.maxSize = {config.workArea.width() + 2 * made.insets.width,
                      config.workArea.height() + 2 * made.insets.width + made.insets.height};
    limits.maxPosition = {-made.insets.width, -made.insets.width};
    limits.maxTrackSize = {config.screenWidth + 2 * made.insets.width,
                           config.screenHeight + 2 * made.insets.width};
    // Copied out of the record, since the hooks may run after a handler has destroyed the window.
    const WindowProc procedure = made.procedure;
    // The hooks send a message, ask whether the window still exists, drop the record without
    // messages, and destroy it with the usual messages.
    const CCreationHooks hooks{
        [&](std::uint32_t message, WParam wParam, LParam lParam) {
            return procedure(handle, message, wParam, lParam);
        },
        [&] { return find(handle) != nullptr; },
        [&] { windows.erase(reinterpret_cast<std::uintptr_t>(handle)); },
        [&] { destroyWindow(handle); },
    };
    return sendCreationMessages(hooks, record, limits, lastError) ? handle : nullptr;
}

bool CHeadlessWindowSystem::destroyWindow(WindowHandle window) {
    log("destroyWindow", "");
    CWindow* w = find(window);
    // The flag makes a nested call from a WM_DESTROY handler return false instead of destroying
    // the window twice.
    if (w == nullptr || w->destroying) {
        return false;
    }
    w->destroying = true;
    // The focus is dropped without WM_KILLFOCUS, unlike in setFocus.
    if (focusWindow == window) {
        focusWindow = nullptr;
    }
    if (captureWindow == window) {
        captureWindow = nullptr;
    }
    timers.killAll(window);
    w->style &= ~WS_VISIBLE;
    // The record stays in the map through both messages, so the procedure can still read its
    // properties and remove them. It is erased only afterwards.
    w->procedure(window, WM_DESTROY, 0, 0);
    w->procedure(window, WM_NCDESTROY, 0, 0);
    windows.erase(reinterpret_cast<std::uintptr_t>(window));
    return true;
}

LResult CHeadlessWindowSystem::defWindowProc(WindowHandle window, std::uint32_t message, WParam wParam,
                                             LParam lParam) {
    if (find(window) == nullptr) {
        return 0;
    }
    return defaultWindowProc(*this, *this, window, message, wParam, lParam);
}

void CHeadlessWindowSystem::markPainted(WindowHandle window) {
    if (CWindow* w = find(window)) {
        w->needsPaint = false;
    }
}

void CHeadlessWindowSystem::minimiseWindow(WindowHandle window) {
    CWindow* w = find(window);
    if (w == nullptr) {
        return;
    }
    if (!w->minimized) {
        log("minimize", "");
        // The outer rectangle is left alone; the flag by itself makes clientSize report zero. That
        // is why WM_SIZE is sent here and not through placeWindow.
        w->minimized = true;
        if (focusWindow == window) {
            setFocus(nullptr);
        }
        if (CWindow* still = find(window)) {
            still->procedure(window, WM_SIZE, SIZE_MINIMIZED, 0);
        }
    }
}

void CHeadlessWindowSystem::maximiseWindow(WindowHandle window) {
    CWindow* w = find(window);
    if (w == nullptr) {
        return;
    }
    // Without this test a second call would overwrite restoreRect with the maximised rectangle,
    // and the window could not go back.
    if (!w->maximized) {
        log("maximize", "");
        MinMaxInfo limits{};
        limits.maxSize = {config.workArea.width() + 2 * w->insets.width,
                          config.workArea.height() + 2 * w->insets.width + w->insets.height};
        limits.maxPosition = {-w->insets.width, -w->insets.width};
        limits.maxTrackSize = {config.screenWidth + 2 * w->insets.width,
                               config.screenHeight + 2 * w->insets.width};
        // The procedure may change the limits through the pointer, and the changed size and
        // position are the ones used below.
        w->procedure(window, WM_GETMINMAXINFO, 0, lParamFromPointer(&limits));
        if (CWindow* still = find(window)) {
            still->restoreRect = still->outer;
            still->maximized = true;
            // The position is relative to the work area: a top of 40 and a maxPosition.y of -4
            // give 36.
            const std::int32_t left = config.workArea.left + limits.maxPosition.x;
            const std::int32_t top = config.workArea.top + limits.maxPosition.y;
            placeWindow(*still, {left, top, left + limits.maxSize.x, top + limits.maxSize.y}, false);
        }
    }
}

void CHeadlessWindowSystem::restoreWindow(WindowHandle window) {
    CWindow* w = find(window);
    if (w == nullptr) {
        return;
    }
    // Minimised is undone first, so a window minimised while maximised returns to maximised, and a
    // second restore takes it to restoreRect.
    if (w->minimized) {
        log("restore", "");
        w->minimized = false;
        // Measured after the flag is cleared, because clientSize gives zero while the window is
        // minimised.
        const Size client = w->clientSize();
        w->needsPaint = true;
        w->procedure(window, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                     makeLParam(client.width, client.height));
    } else if (w->maximized) {
        log("restore", "");
        w->maximized = false;
        placeWindow(*w, w->restoreRect, false);
    }
}

bool CHeadlessWindowSystem::setProp(WindowHandle window, std::string_view name, void* value) {
    log("setProp", "\"" + std::string(name) + "\"");
    CWindow* w = find(window);
    if (w == nullptr) {
        return false;
    }
    w->props.set(name, value);
    return true;
}

void* CHeadlessWindowSystem::getProp(WindowHandle window, std::string_view name) {
    CWindow* w = find(window);
    if (w == nullptr) {
        return nullptr;
    }
    return w->props.get(name);
}

void* CHeadlessWindowSystem::removeProp(WindowHandle window, std::string_view name) {
    log("removeProp", "\"" + std::string(name) + "\"");
    CWindow* w = find(window);
    if (w == nullptr) {
        return nullptr;
    }
    return w->props.remove(name);
}

// The result is whether the window was visible before, not whether the call succeeded; an unknown
// window also gives false.
bool CHeadlessWindowSystem::showWindow(WindowHandle window, std::int32_t command) {
    log("showWindow", num(command));
    CWindow* w = find(window);
    if (w == nullptr) {
        return false;
    }
    const bool wasVisible = w->visible();
    switch (command) {
    case SW_HIDE:
        // Changed before WM_SHOWWINDOW, so the procedure already sees the new visibility.
        w->style &= ~WS_VISIBLE;
        if (wasVisible) {
            w->procedure(window, WM_SHOWWINDOW, 0, 0);
        }
        if (focusWindow == window) {
            setFocus(nullptr);
        }
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        w->style |= WS_VISIBLE;
        if (!wasVisible) {
            w->procedure(window, WM_SHOWWINDOW, 1, 0);
        }
        // Goes straight to the default handling, so the window's own procedure does not receive
        // this WM_SYSCOMMAND, as it does from userSysCommand.
        defWindowProc(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case SW_MAXIMIZE:
        w->style |= WS_VISIBLE;
        if (!wasVisible) {
            w->procedure(window, WM_SHOWWINDOW, 1, 0);
        }
        defWindowProc(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        // The focus is taken only when nobody has it, so showing a second window does not steal it
        // from the first.
        if (focusWindow == nullptr && find(window) != nullptr) {
            setFocus(window);
        }
        break;
    default: // SW_SHOW, SW_SHOWNORMAL, SW_RESTORE and the others show and activate
        w->style |= WS_VISIBLE;
        // Asks for a repaint even if the window was already visible.
        w->needsPaint = true;
        if (!wasVisible) {
            w->procedure(window, WM_SHOWWINDOW, 1, 0);
        }
        // Only these two commands restore; SW_SHOW leaves a minimised or maximised window in that
        // state.
        if ((command == SW_RESTORE || command == SW_SHOWNORMAL) && find(window) != nullptr) {
            defWindowProc(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        }
        if (focusWindow == nullptr && find(window) != nullptr) {
            setFocus(window);
        }
        break;
    }
    return wasVisible;
}

void CHeadlessWindowSystem::updateWindow(WindowHandle window) {
    log("updateWindow", "");
    CWindow* w = find(window);
    if (w != nullptr && w->visible() && w->needsPaint) {
        // The paint runs at once, ahead of posted messages. Clearing the flag first lets a repaint
        // requested by the handler survive the call.
        w->needsPaint = false;
        w->procedure(window, WM_PAINT, 0, 0);
    }
}

bool CHeadlessWindowSystem::setWindowText(WindowHandle window, const std::string& text) {
    log("setWindowText", "\"" + text + "\"");
    CWindow* w = find(window);
    if (w == nullptr) {
        return false;
    }
    w->title = text;
    return true;
}

bool CHeadlessWindowSystem::setWindowPos(WindowHandle window, WindowHandle, std::int32_t x, std::int32_t y,
                                         std::int32_t width, std::int32_t height, std::uint32_t flags) {
    log("setWindowPos", join({num(x), num(y), num(width), num(height), hex(flags)}));
    CWindow* w = find(window);
    if (w == nullptr) {
        return false;
    }
    // Starts from the current rectangle, so a flag that leaves out the move or the size keeps that
    // part. With {10, 10, 110, 90}, SWP_NOSIZE and the position (50, 60), the result is {50, 60,
    // 150, 140}.
    Rect outer = w->outer;
    if ((flags & SWP_NOMOVE) == 0) {
        outer = {x, y, x + outer.width(), y + outer.height()};
    }
    if ((flags & SWP_NOSIZE) == 0) {
        // Comes after the move, since the size is measured from the new left and top; negative
        // sizes become 0.
        outer.right = outer.left + std::max(width, 0);
        outer.bottom = outer.top + std::max(height, 0);
    }
    placeWindow(*w, outer, (flags & SWP_FRAMECHANGED) != 0);
    return true;
}

Rect CHeadlessWindowSystem::getWindowRect(WindowHandle window) {
    const CWindow* w = find(window);
    return w == nullptr ? Rect{} : w->outer;
}

Rect CHeadlessWindowSystem::getClientRect(WindowHandle window) {
    const CWindow* w = find(window);
    if (w == nullptr) {
        return {};
    }
    const Size client = w->clientSize();
    return {0, 0, client.width, client.height};
}

// The reverse of clientSize and clientOrigin. With a side of 4 and a caption of 20, a client of
// {0, 0, 200, 100} gives {-4, -24, 204, 104}. The two unnamed parameters have no effect.
Rect CHeadlessWindowSystem::adjustWindowRect(const Rect& client, std::uint32_t style, bool, std::uint32_t) {
    const Size insets = insetsFor(style);
    return {client.left - insets.width, client.top - insets.width - insets.height,
            client.right + insets.width, client.bottom + insets.width};
}

std::uint32_t CHeadlessWindowSystem::getWindowStyle(WindowHandle window) {
    const CWindow* w = find(window);
    return w == nullptr ? 0 : w->style;
}

std::uint32_t CHeadlessWindowSystem::setWindowStyle(WindowHandle window, std::uint32_t style) {
    log("setWindowStyle", hex(style));
    CWindow* w = find(window);
    if (w == nullptr) {
        return 0;
    }
    const std::uint32_t previous = w->style;
    // Only the style is stored. The insets follow at the next setWindowPos with SWP_FRAMECHANGED,
    // and a change of WS_VISIBLE sends no WM_SHOWWINDOW.
    w->style = style;
    return previous;
}

std::uint32_t CHeadlessWindowSystem::getWindowExStyle(WindowHandle window) {
    const CWindow* w = find(window);
    return w == nullptr ? 0 : w->exStyle;
}

std::uint32_t CHeadlessWindowSystem::setWindowExStyle(WindowHandle window, std::uint32_t exStyle) {
    log("setWindowExStyle", hex(exStyle));
    CWindow* w = find(window);
    if (w == nullptr) {
        return 0;
    }
    const std::uint32_t previous = w->exStyle;
    w->exStyle = exStyle;
    // A window that becomes layered starts opaque, so an alpha from an earlier layered spell does
    // not come back. Setting the bit again while it is on keeps the alpha.
    if ((previous & WS_EX_LAYERED) == 0 && (exStyle & WS_EX_LAYERED) != 0) {
        w->alpha = 255;
    }
    return previous;
}

bool CHeadlessWindowSystem::setWindowRegion(WindowHandle window, std::optional<Rect> region, bool redraw) {
    std::string what = "none";
    // The log tells a removed region, "none", from one with no area, "empty".
    if (region) {
        what = region->width() <= 0 || region->height() <= 0
                   ? "empty"
                   : join({num(region->left), num(region->top), num(region->right), num(region->bottom)});
    }
    log("setWindowRegion", join({what, num(redraw ? 1 : 0)}));
    CWindow* w = find(window);
    if (w == nullptr) {
        return false;
    }
    w->region = region;
    if (redraw) {
        w->needsPaint = true;
    }
    return true;
}

bool CHeadlessWindowSystem::layeredAttributesSupported() {
    return config.layeredSupported;
}

bool CHeadlessWindowSystem::setLayeredAttributes(WindowHandle window, std::uint32_t colourKey,
                                                 std::uint8_t alpha, std::uint32_t flags) {
    log("setLayeredAttributes", join({num(colourKey), num(alpha), num(flags)}));
    CWindow* w = find(window);
    // The window must already have WS_EX_LAYERED, so setWindowExStyle has to come first.
    if (w == nullptr || !config.layeredSupported || (w->exStyle & WS_EX_LAYERED) == 0) {
        return false;
    }
    // Without LWA_ALPHA the call succeeds but leaves the alpha alone; the colour key is only
    // logged.
    if (flags & LWA_ALPHA) {
        w->alpha = alpha;
    }
    return true;
}

std::int32_t CHeadlessWindowSystem::systemMetric(SystemMetric index) {
    switch (index) {
    case SystemMetric::ScreenWidth:
        return config.screenWidth;
    case SystemMetric::ScreenHeight:
        return config.screenHeight;
    case SystemMetric::CaptionHeight:
        return config.captionHeight;
    case SystemMetric::BorderHeight:
        return config.border;
    case SystemMetric::DialogFrameHeight:
        return config.dialogFrame;
    }
    // Reached for a metric that has no case above.
    return 0;
}

Rect CHeadlessWindowSystem::getWorkArea() {
    return config.workArea;
}

std::vector<MonitorInfo> CHeadlessWindowSystem::monitors() {
    // An empty list in the config means the base class answers instead.
    return config.monitors.empty() ? CWindowSystem::monitors() : config.monitors;
}

} // namespace platform::headless
