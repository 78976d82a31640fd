#include "platform/headless/HeadlessWindowSystem.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/window/CreationSequence.h"
#include "platform/window/DefaultWindowProc.h"
#include "platform/window/VirtualKeys.h"

namespace platform::headless {

namespace {

// The keys whose state travels with each queued message, one bit each.
constexpr std::int32_t StampedKeys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_SHIFT, VK_CONTROL, VK_MENU};

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string join(std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) {
            text += ", ";
        }
        text += part;
    }
    return text;
}

std::string num(long long value) {
    return std::to_string(value);
}

std::string resourceText(const ResourceName& name) {
    return name.isNumber() ? "#" + num(name.number) : "\"" + name.text + "\"";
}

std::string resourceKey(const ResourceName& name) {
    return name.isNumber() ? "#" + num(name.number) : name.text;
}

// Copies the overlap of two surfaces, as a block transfer does.
void copyPixels(CSurface& target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                const CSurface& source, std::int32_t sourceX, std::int32_t sourceY) {
    if (!clipCopy(x, y, width, height, sourceX, sourceY, source, target.width(), target.height())) {
        return;
    }
    for (std::int32_t row = 0; row < height; ++row) {
        const Pixel* from =
            source.pixels() + static_cast<std::size_t>(sourceY + row) * source.stride() + sourceX;
        Pixel* to = target.pixels() + static_cast<std::size_t>(y + row) * target.stride() + x;
        std::copy(from, from + width, to);
    }
}

} // namespace

CHeadlessConfig CHeadlessConfig::withTaskbar(std::int32_t height, bool atTop) {
    CHeadlessConfig config;
    config.workArea = atTop ? Rect{0, height, config.screenWidth, config.screenHeight}
                            : Rect{0, 0, config.screenWidth, config.screenHeight - height};
    return config;
}

struct CHeadlessWindowSystem::CWindow {
    std::uintptr_t id = 0;
    WindowHandle handle = nullptr;
    WindowProc procedure = nullptr;
    std::string className;
    std::string title;
    std::uint32_t style = 0; // WS_VISIBLE in it is the window's visibility
    std::uint32_t exStyle = 0;
    Rect outer;
    Size insets; // the frame in effect: side, and top beyond the side
    bool minimized = false;
    bool maximized = false;
    Rect restoreRect;
    std::optional<Rect> region;
    std::uint8_t alpha = 255;
    CWindowProperties props;
    CSurface framebuffer;
    bool needsPaint = true;
    bool destroying = false;

    Size clientSize() const {
        if (minimized) {
            return {0, 0};
        }
        return {std::max(outer.width() - 2 * insets.width, 0),
                std::max(outer.height() - 2 * insets.width - insets.height, 0)};
    }
    Point clientOrigin() const {
        return {outer.left + insets.width, outer.top + insets.width + insets.height};
    }
    bool visible() const { return (style & WS_VISIBLE) != 0; }
};

CHeadlessWindowSystem::CHeadlessWindowSystem(CHeadlessConfig config) : config(std::move(config)) {}

CHeadlessWindowSystem::~CHeadlessWindowSystem() = default;

CHeadlessWindowSystem::CWindow* CHeadlessWindowSystem::find(WindowHandle window) {
    auto it = windows.find(reinterpret_cast<std::uintptr_t>(window));
    return it == windows.end() ? nullptr : it->second.get();
}

const CHeadlessWindowSystem::CWindow* CHeadlessWindowSystem::find(WindowHandle window) const {
    auto it = windows.find(reinterpret_cast<std::uintptr_t>(window));
    return it == windows.end() ? nullptr : it->second.get();
}

void CHeadlessWindowSystem::log(std::string name, std::string args) {
    callLog.push_back({std::move(name), std::move(args)});
}

std::vector<std::string> CHeadlessWindowSystem::callTexts(const std::set<std::string>& names) const {
    std::vector<std::string> texts;
    for (const CCallRecord& call : callLog) {
        if (names.empty() || names.count(call.name) != 0) {
            texts.push_back(call.text());
        }
    }
    return texts;
}

Size CHeadlessWindowSystem::insetsFor(std::uint32_t style) const {
    std::int32_t side = 0;
    if (style & WS_THICKFRAME) {
        side = config.sizingFrame;
    } else if (style & WS_DLGFRAME) {
        side = config.dialogFrame;
    } else if (style & WS_BORDER) {
        side = config.border;
    }
    std::int32_t top = (style & WS_CAPTION) == WS_CAPTION ? config.captionHeight : 0;
    return {side, top};
}

// Puts the window at outer and reports what changed: WM_MOVE when the client
// origin moved, WM_SIZE when the client size changed or a frame change gave
// the window other insets.
void CHeadlessWindowSystem::placeWindow(CWindow& w, const Rect& outer, bool frameChanged) {
    const WindowHandle handle = w.handle;
    const Size oldInsets = w.insets;
    const Size oldClient = w.clientSize();
    const Point oldOrigin = w.clientOrigin();
    w.outer = outer;
    if (frameChanged) {
        w.insets = insetsFor(w.style);
    }
    const Size client = w.clientSize();
    const Point origin = w.clientOrigin();
    if (client != oldClient || w.framebuffer.width() != client.width ||
        w.framebuffer.height() != client.height) {
        CSurface resized(client.width, client.height);
        copyPixels(resized, 0, 0, client.width, client.height, w.framebuffer, 0, 0);
        w.framebuffer = std::move(resized);
        w.needsPaint = true;
    }
    if (origin != oldOrigin) {
        w.procedure(handle, WM_MOVE, 0, makeLParam(origin.x, origin.y));
    }
    CWindow* still = find(handle);
    if (still != nullptr && (client != oldClient || (frameChanged && still->insets != oldInsets))) {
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
    auto it = iconResources.find(resourceKey(name));
    if (it == iconResources.end()) {
        return nullptr;
    }
    return reinterpret_cast<IconHandle>(it->second.get());
}

bool CHeadlessWindowSystem::addIconResource(const ResourceName& name, const CSurface& image) {
    log("addIconResource", resourceText(name));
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
    if (!config.windowFailure.empty()) {
        lastError = config.windowFailure;
        return nullptr;
    }
    auto w = std::make_unique<CWindow>();
    w->id = nextWindowId++;
    w->handle = reinterpret_cast<WindowHandle>(w->id);
    w->procedure = windowClass->procedure;
    w->className = className;
    w->title = title;
    w->style = style;
    w->exStyle = exStyle;
    w->insets = insetsFor(style);
    if (x == CW_USEDEFAULT || y == CW_USEDEFAULT) {
        x = config.workArea.left;
        y = config.workArea.top;
    }
    w->outer = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    const Size client = w->clientSize();
    w->framebuffer = CSurface(client.width, client.height);
    CWindow& made = *w;
    const WindowHandle handle = made.handle;
    windows.emplace(made.id, std::move(w));

    const CreateRecord record = makeCreateRecord(exStyle, className, title, style, x, y, width, height,
                                                 parent, instance, createParam);
    MinMaxInfo limits{};
    limits.maxSize = {config.workArea.width() + 2 * made.insets.width,
                      config.workArea.height() + 2 * made.insets.width + made.insets.height};
    limits.maxPosition = {-made.insets.width, -made.insets.width};
    limits.maxTrackSize = {config.screenWidth + 2 * made.insets.width,
                           config.screenHeight + 2 * made.insets.width};
    const WindowProc procedure = made.procedure;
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
    if (w == nullptr || w->destroying) {
        return false;
    }
    w->destroying = true;
    if (focusWindow == window) {
        focusWindow = nullptr;
    }
    if (captureWindow == window) {
        captureWindow = nullptr;
    }
    timers.killAll(window);
    w->style &= ~WS_VISIBLE;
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
    if (!w->maximized) {
        log("maximize", "");
        MinMaxInfo limits{};
        limits.maxSize = {config.workArea.width() + 2 * w->insets.width,
                          config.workArea.height() + 2 * w->insets.width + w->insets.height};
        limits.maxPosition = {-w->insets.width, -w->insets.width};
        limits.maxTrackSize = {config.screenWidth + 2 * w->insets.width,
                               config.screenHeight + 2 * w->insets.width};
        w->procedure(window, WM_GETMINMAXINFO, 0, lParamFromPointer(&limits));
        if (CWindow* still = find(window)) {
            still->restoreRect = still->outer;
            still->maximized = true;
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
    if (w->minimized) {
        log("restore", "");
        w->minimized = false;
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

bool CHeadlessWindowSystem::showWindow(WindowHandle window, std::int32_t command) {
    log("showWindow", num(command));
    CWindow* w = find(window);
    if (w == nullptr) {
        return false;
    }
    const bool wasVisible = w->visible();
    switch (command) {
    case SW_HIDE:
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
        defWindowProc(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case SW_MAXIMIZE:
        w->style |= WS_VISIBLE;
        if (!wasVisible) {
            w->procedure(window, WM_SHOWWINDOW, 1, 0);
        }
        defWindowProc(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        if (focusWindow == nullptr && find(window) != nullptr) {
            setFocus(window);
        }
        break;
    default: // SW_SHOW, SW_SHOWNORMAL, SW_RESTORE and the others show and activate
        w->style |= WS_VISIBLE;
        w->needsPaint = true;
        if (!wasVisible) {
            w->procedure(window, WM_SHOWWINDOW, 1, 0);
        }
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
    Rect outer = w->outer;
    if ((flags & SWP_NOMOVE) == 0) {
        outer = {x, y, x + outer.width(), y + outer.height()};
    }
    if ((flags & SWP_NOSIZE) == 0) {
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
    if ((previous & WS_EX_LAYERED) == 0 && (exStyle & WS_EX_LAYERED) != 0) {
        w->alpha = 255;
    }
    return previous;
}

bool CHeadlessWindowSystem::setWindowRegion(WindowHandle window, std::optional<Rect> region, bool redraw) {
    std::string what = "none";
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
    if (w == nullptr || !config.layeredSupported || (w->exStyle & WS_EX_LAYERED) == 0) {
        return false;
    }
    if (flags & LWA_ALPHA) {
        w->alpha = alpha;
    }
    return true;
}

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
    return 0;
}

Rect CHeadlessWindowSystem::getWorkArea() {
    return config.workArea;
}

std::vector<MonitorInfo> CHeadlessWindowSystem::monitors() {
    return config.monitors.empty() ? CWindowSystem::monitors() : config.monitors;
}

std::int32_t CHeadlessWindowSystem::messageBox(WindowHandle owner, const std::string& text,
                                               const std::string& caption, std::uint32_t flags) {
    log("messageBox", join({"\"" + caption + "\"", "\"" + text + "\""}));
    boxes.push_back({owner, text, caption, flags});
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
    if (takeFocus && find(owner) != nullptr) {
        setFocus(owner);
    }
    return IDOK;
}

Message CHeadlessWindowSystem::makeMessage(WindowHandle window, std::uint32_t message, WParam wParam,
                                           LParam lParam) const {
    Message m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = clock;
    std::lock_guard<std::mutex> guard(inputLock);
    m.cursor = cursor;
    m.inputState = stateBits();
    return m;
}

bool CHeadlessWindowSystem::nextReadyMessage(Message& out) {
    {
        std::lock_guard<std::mutex> guard(queueLock);
        if (!queue.empty()) {
            out = queue.front();
            queue.pop_front();
            return true;
        }
        if (quitRequested) {
            quitRequested = false;
            out = makeMessage(nullptr, WM_QUIT, static_cast<WParam>(quitExitCode), 0);
            return true;
        }
    }
    for (auto& [id, w] : windows) {
        if (w->visible() && w->needsPaint && !w->minimized) {
            w->needsPaint = false;
            out = makeMessage(w->handle, WM_PAINT, 0, 0);
            return true;
        }
    }
    if (const std::optional<CTimerList::CTick> tick = timers.takePending()) {
        out = makeMessage(tick->window, WM_TIMER, tick->id, 0);
        out.timerProc = tick->procedure;
        return true;
    }
    return false;
}

std::optional<std::uint32_t> CHeadlessWindowSystem::nextDeadline() const {
    const std::optional<std::uint32_t> left = timers.timeToNextDue(clock);
    return left ? std::optional<std::uint32_t>(clock + *left) : std::nullopt;
}

void CHeadlessWindowSystem::markDueTimers() {
    timers.advance(clock);
}

void CHeadlessWindowSystem::advanceClock(std::uint32_t ms) {
    clock += ms;
    markDueTimers();
}

bool CHeadlessWindowSystem::getMessage(Message& out) {
    for (;;) {
        if (nextReadyMessage(out)) {
            return out.message != WM_QUIT;
        }
        const std::optional<std::uint32_t> next = nextDeadline();
        if (!next) {
            // Nothing can ever arrive: answer as if the program had quit, so a
            // message loop under test ends instead of hanging.
            log("getMessage", "idle");
            out = makeMessage(nullptr, WM_QUIT, 0, 0);
            return false;
        }
        clock = std::max(clock.load(), *next);
        markDueTimers();
    }
}

bool CHeadlessWindowSystem::translateMessage(const Message&) {
    return false;
}

LResult CHeadlessWindowSystem::dispatchMessage(const Message& message) {
    if (message.window == nullptr) {
        return 0;
    }
    CWindow* w = find(message.window);
    if (w == nullptr) {
        return 0;
    }
    const std::optional<std::uint32_t> outer = dispatchState;
    dispatchState = message.inputState;
    LResult result = 0;
    if (message.message == WM_TIMER && message.timerProc != nullptr) {
        message.timerProc(message.window, WM_TIMER, message.wParam, message.time);
    } else {
        result = w->procedure(message.window, message.message, message.wParam, message.lParam);
    }
    dispatchState = outer;
    return result;
}

bool CHeadlessWindowSystem::postMessage(WindowHandle window, std::uint32_t message, WParam wParam,
                                        LParam lParam) {
    std::lock_guard<std::mutex> guard(queueLock);
    queue.push_back(makeMessage(window, message, wParam, lParam));
    return true;
}

LResult CHeadlessWindowSystem::sendMessage(WindowHandle window, std::uint32_t message, WParam wParam,
                                           LParam lParam) {
    log("sendMessage", hex(message));
    CWindow* w = find(window);
    if (w == nullptr) {
        return 0;
    }
    return w->procedure(window, message, wParam, lParam);
}

void CHeadlessWindowSystem::postQuitMessage(std::int32_t exitCode) {
    log("postQuitMessage", num(exitCode));
    std::lock_guard<std::mutex> guard(queueLock);
    quitRequested = true;
    quitExitCode = exitCode;
}

std::uintptr_t CHeadlessWindowSystem::setTimer(WindowHandle window, std::uintptr_t id,
                                               std::uint32_t intervalMs, TimerProc procedure) {
    log("setTimer",
        join({num(static_cast<long long>(id)), num(intervalMs), num(procedure != nullptr ? 1 : 0)}));
    if (find(window) == nullptr) {
        return 0;
    }
    timers.set(window, id, intervalMs, procedure, clock);
    return id;
}

bool CHeadlessWindowSystem::killTimer(WindowHandle window, std::uintptr_t id) {
    log("killTimer", num(static_cast<long long>(id)));
    return timers.kill(window, id);
}

void CHeadlessWindowSystem::beginPaint(WindowHandle window, PaintInfo& paint) {
    log("beginPaint", "");
    CWindow* w = find(window);
    paint = {};
    if (w != nullptr) {
        w->needsPaint = false;
        const Size client = w->clientSize();
        paint.paintArea = {0, 0, client.width, client.height};
    }
}

void CHeadlessWindowSystem::endPaint(WindowHandle, const PaintInfo&) {
    log("endPaint", "");
}

void CHeadlessWindowSystem::copyToWindow(WindowHandle window, std::int32_t x, std::int32_t y,
                                         std::int32_t width, std::int32_t height, const CSurface& source,
                                         std::int32_t sourceX, std::int32_t sourceY) {
    log("copyToWindow", join({num(x), num(y), num(width), num(height), num(sourceX), num(sourceY)}));
    CWindow* w = find(window);
    if (w != nullptr) {
        copyPixels(w->framebuffer, x, y, width, height, source, sourceX, sourceY);
    }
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
    const std::uint32_t size = state.size;
    const std::uint32_t flags = state.flags;
    state = joystick;
    state.size = size;
    state.flags = flags;
    return JoystickResult::NoError;
}

int CHeadlessWindowSystem::pumpMessages() {
    int count = 0;
    Message m;
    while (nextReadyMessage(m)) {
        if (m.message == WM_QUIT) {
            std::lock_guard<std::mutex> guard(queueLock);
            quitRequested = true;
            quitExitCode = static_cast<std::int32_t>(m.wParam);
            break;
        }
        dispatchMessage(m);
        ++count;
    }
    return count;
}

void CHeadlessWindowSystem::runFor(std::uint32_t ms) {
    const std::uint32_t end = clock.load() + ms;
    pumpMessages();
    for (;;) {
        const std::optional<std::uint32_t> next = nextDeadline();
        if (!next || *next > end) {
            break;
        }
        clock = *next;
        markDueTimers();
        pumpMessages();
    }
    clock = end;
    markDueTimers();
    pumpMessages();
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
    const Point origin = w->clientOrigin();
    setCursorPos({origin.x + client.x, origin.y + client.y});
    WParam flags = 0;
    if (isKeyDown(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (isKeyDown(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (isKeyDown(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (isKeyDown(VK_SHIFT))
        flags |= MK_SHIFT;
    if (isKeyDown(VK_CONTROL))
        flags |= MK_CONTROL;
    return w->procedure(window, message, flags, makeLParam(client.x, client.y));
}

void CHeadlessWindowSystem::setFocus(WindowHandle window) {
    if (window == focusWindow) {
        return;
    }
    const WindowHandle old = focusWindow;
    focusWindow = window;
    if (CWindow* w = find(old)) {
        w->procedure(old, WM_KILLFOCUS, reinterpret_cast<WParam>(window), 0);
    }
    if (CWindow* w = find(window)) {
        w->procedure(window, WM_SETFOCUS, reinterpret_cast<WParam>(old), 0);
    }
}

Rect CHeadlessWindowSystem::userSizing(WindowHandle window, WParam edge, Rect proposed) {
    CWindow* w = find(window);
    if (w == nullptr) {
        return proposed;
    }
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

bool CHeadlessWindowSystem::isWindow(WindowHandle window) const {
    return find(window) != nullptr;
}

bool CHeadlessWindowSystem::isVisible(WindowHandle window) const {
    const CWindow* w = find(window);
    return w != nullptr && w->visible();
}

bool CHeadlessWindowSystem::isMinimized(WindowHandle window) const {
    const CWindow* w = find(window);
    return w != nullptr && w->minimized;
}

bool CHeadlessWindowSystem::isMaximized(WindowHandle window) const {
    const CWindow* w = find(window);
    return w != nullptr && w->maximized;
}

std::string CHeadlessWindowSystem::windowText(WindowHandle window) const {
    const CWindow* w = find(window);
    return w == nullptr ? std::string() : w->title;
}

std::optional<Rect> CHeadlessWindowSystem::windowRegion(WindowHandle window) const {
    const CWindow* w = find(window);
    return w == nullptr ? std::nullopt : w->region;
}

std::uint8_t CHeadlessWindowSystem::opacity(WindowHandle window) const {
    const CWindow* w = find(window);
    if (w == nullptr || (w->exStyle & WS_EX_LAYERED) == 0) {
        return 255;
    }
    return w->alpha;
}

Size CHeadlessWindowSystem::frameInsets(WindowHandle window) const {
    const CWindow* w = find(window);
    return w == nullptr ? Size{} : w->insets;
}

const CSurface& CHeadlessWindowSystem::framebuffer(WindowHandle window) const {
    static const CSurface none;
    const CWindow* w = find(window);
    return w == nullptr ? none : w->framebuffer;
}

bool CHeadlessWindowSystem::timerExists(WindowHandle window, std::uintptr_t id) const {
    return timers.interval(window, id).has_value();
}

std::uint32_t CHeadlessWindowSystem::timerInterval(WindowHandle window, std::uintptr_t id) const {
    return timers.interval(window, id).value_or(0);
}

std::size_t CHeadlessWindowSystem::queuedMessages() const {
    std::lock_guard<std::mutex> guard(queueLock);
    return queue.size();
}

WindowHandle CHeadlessWindowSystem::lastWindow() const {
    return windows.empty() ? nullptr : windows.rbegin()->second->handle;
}

} // namespace platform::headless
