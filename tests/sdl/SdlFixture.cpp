/*
 * Gives each test its own X server and SDL window system, and records the messages its windows
 * receive. SetUp starts the server and then the system; makeWindow creates windows whose procedure
 * appends to seen before an optional hook or the default handling answers. Nothing is delivered
 * unless the test pumps, so the waiting helpers all go through runFor, and messagesOf then picks
 * from what was recorded.
 */
#include "SdlFixture.h"

#include "platform/window/VirtualKeys.h"

#include <chrono>
#include <thread>

using namespace platform;

namespace {
constexpr const char* TestClassName = "sdl-test-window";
}

// The window procedure is a static function without an object, so it finds the running fixture
// here. Set it before any window is created.
CSdlDisplayTest* CSdlDisplayTest::current = nullptr;

std::string managerName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Openbox" : "NoManager";
}

void CSdlDisplayTest::SetUp() {
    ASSERT_TRUE(server.start(withManager())) << server.reason();
    makeSystem();
}

void CSdlDisplayTest::makeSystem() {
    system = std::make_unique<sdl::CSdlWindowSystem>();
    scope = std::make_unique<CWindowSystemScope>(*system);
    current = this;
    WindowClass windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.procedure = recordingProcedure;
    windowClass.className = TestClassName;
    ASSERT_TRUE(system->registerClass(windowClass));
}

// The scope refers to the system and must go first; the server stops last because the system is
// its client. A failed SetUp leaves null pointers, which reset accepts.
void CSdlDisplayTest::TearDown() {
    scope.reset();
    system.reset();
    current = nullptr;
    server.stop();
}

LResult CSdlDisplayTest::recordingProcedure(WindowHandle window, std::uint32_t message, WParam wParam,
                                            LParam lParam) {
    CSdlDisplayTest& self = *current;
    CWindowSystem& ws = *self.system;
    CSeenMessage entry;
    entry.window = window;
    entry.message = message;
    entry.wParam = wParam;
    entry.lParam = lParam;
    entry.shift = ws.isKeyDown(VK_SHIFT);
    entry.control = ws.isKeyDown(VK_CONTROL);
    // Held keys are joined in table order: left Shift with right Control gives "LS RC".
    const std::pair<std::int32_t, const char*> sidedKeys[] = {
        {VK_LSHIFT, "LS"}, {VK_RSHIFT, "RS"}, {VK_LCONTROL, "LC"}, {VK_RCONTROL, "RC"}};
    for (const auto& [key, name] : sidedKeys) {
        if (ws.isKeyDown(key)) {
            entry.sides += entry.sides.empty() ? name : std::string(" ") + name;
        }
    }
    entry.alt = ws.isKeyDown(VK_MENU);
    entry.leftButton = ws.isKeyDown(VK_LBUTTON);
    entry.rightButton = ws.isKeyDown(VK_RBUTTON);
    entry.cursor = ws.getCursorPos();
    // Stored before the hook runs, so the entry keeps its place and its key state even if the hook
    // causes further messages.
    self.seen.push_back(entry);
    if (self.onMessage) {
        // A value from the hook is the final answer and skips painting and default handling; an
        // empty one lets them proceed.
        if (const auto answer = self.onMessage(window, message, wParam, lParam); answer) {
            return *answer;
        }
    }
    if (message == WM_PAINT) {
        PaintInfo paint;
        // Beginning and ending the paint validates the window; without it WM_PAINT would keep
        // coming.
        ws.beginPaint(window, paint);
        ws.endPaint(window, paint);
        return 0;
    }
    return ws.defWindowProc(window, message, wParam, lParam);
}

// Takes a client size and derives the outer size from the style. A window not shown keeps the
// first estimate of its frame.
WindowHandle CSdlDisplayTest::makeWindow(const std::string& title, std::uint32_t style, int x, int y,
                                         int clientWidth, int clientHeight, bool show) {
    const Rect outer = system->adjustWindowRect(Rect{0, 0, clientWidth, clientHeight}, style, false, 0);
    const WindowHandle window = system->createWindow(0, TestClassName, title, style, x, y, outer.width(),
                                                     outer.height(), nullptr, nullptr, nullptr);
    if (window == nullptr || !show) {
        return window;
    }
    system->showWindow(window, SW_SHOW);
    // The frame is known once the window has been shown: place it again with it.
    const Rect framed = system->adjustWindowRect(Rect{0, 0, clientWidth, clientHeight}, style, false, 0);
    system->setWindowPos(window, nullptr, x, y, framed.width(), framed.height(), SWP_NOZORDER);
    runFor(200);
    return window;
}

// getMessage blocks, so a timer without a window ends the wait even when nothing else happens. A
// quit message ends it early; the timer is removed either way.
void CSdlDisplayTest::runFor(std::uint32_t ms) {
    const std::uintptr_t id = system->setTimer(nullptr, 0, ms, nullptr);
    Message message;
    while (system->getMessage(message)) {
        if (message.message == WM_TIMER && message.window == nullptr && message.wParam == id) {
            break;
        }
        system->translateMessage(message);
        system->dispatchMessage(message);
    }
    system->killTimer(nullptr, id);
}

// The condition is tested before the deadline, so one met during the last 20 ms slice still
// counts, and one already true returns without pumping.
bool CSdlDisplayTest::runUntil(const std::function<bool()>& done, std::uint32_t timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        runFor(20);
    }
    return true;
}

// Returns 0 if no window with that title appears before the default timeout.
unsigned long CSdlDisplayTest::xWindow(const std::string& title) {
    unsigned long id = 0;
    runUntil([&] { return (id = findWindowByTitle(title)) != 0; });
    return id;
}

std::optional<CXGeometry> CSdlDisplayTest::settledGeometry(unsigned long window) {
    // Pump a little so that requests reach the server and the manager has answered.
    runFor(150);
    return windowGeometry(window);
}

std::vector<CSeenMessage> CSdlDisplayTest::messagesOf(std::uint32_t message) const {
    std::vector<CSeenMessage> out;
    for (const CSeenMessage& m : seen) {
        if (m.message == message) {
            out.push_back(m);
        }
    }
    return out;
}
