#pragma once

// The contract every window-system backend keeps (WindowSystem.h), as one typed suite. Each
// backend's test file gives a backend type and instantiates the suite with it:
//
//   struct CMyBackend {
//       // False for a backend that answers every call with "not available here".
//       static constexpr bool Available = true;
//       // Makes the window system; false, with reason set, when it cannot run here.
//       bool start(std::string& reason);
//       platform::CWindowSystem& system();
//       // The system's own answers, found without the backend.
//       std::vector<platform::MonitorInfo> expectedMonitors();
//       std::int32_t expectedFontResolution();
//       // Lets time pass for the timers (a virtual clock moves, a real one is slept).
//       void letTimePass(std::uint32_t ms);
//       // Before a message box opens; then called at every owner's timer tick while it is
//       // open, until it closes, to close it as a user would.
//       void beforeMessageBox();
//       void closeMessageBox(const std::string& caption);
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(My, WindowSystemContract, CMyBackend);

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"
#include "platform/window/WindowSystem.h"

namespace platform {
inline void PrintTo(const MonitorInfo& m, std::ostream* out) {
    *out << "monitor " << m.monitor.left << "," << m.monitor.top << "-" << m.monitor.right << ","
         << m.monitor.bottom << " work " << m.work.left << "," << m.work.top << "-" << m.work.right << ","
         << m.work.bottom;
}
} // namespace platform

namespace contract {

// A message as the test's window procedure received it.
struct CReceived {
    platform::WindowHandle window = nullptr;
    std::uint32_t message = 0;
    platform::WParam wParam = 0;
    platform::LParam lParam = 0;
    // For the creation messages: the record's creation parameter and the size asked for.
    void* createParam = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The key state asked while the message was handled.
    bool anyKeyDown = false;
};

// Answers of the test procedure other than the default one, by message.
struct CAnswers {
    std::optional<platform::LResult> ncCreate;
    std::optional<platform::LResult> create;
    std::function<void(std::uint32_t message, platform::WParam wParam)> onMessage;
};

// The state the one test procedure records into; one test runs at a time per process.
struct CContractLog {
    platform::CWindowSystem* system = nullptr;
    std::vector<CReceived> received;
    CAnswers answers;
    std::vector<std::uintptr_t> procedureTicks; // timer ids seen by the timer procedure

    static CContractLog& current() {
        static CContractLog log;
        return log;
    }
};

inline bool anyKeyHeld(platform::CWindowSystem& system) {
    using namespace platform;
    for (const std::int32_t key : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LBUTTON, VK_RBUTTON, VK_SPACE}) {
        if (system.isKeyDown(key)) {
            return true;
        }
    }
    return false;
}

inline platform::LResult contractProcedure(platform::WindowHandle window, std::uint32_t message,
                                           platform::WParam wParam, platform::LParam lParam) {
    using namespace platform;
    CContractLog& log = CContractLog::current();
    CReceived seen{window, message, wParam, lParam};
    if (message == WM_NCCREATE || message == WM_CREATE) {
        const auto* record = pointerFromLParam<CreateRecord>(lParam);
        seen.createParam = record->createParam;
        seen.width = record->width;
        seen.height = record->height;
    }
    if (message >= WM_USER) {
        seen.anyKeyDown = anyKeyHeld(*log.system);
    }
    log.received.push_back(seen);
    if (message == WM_NCCREATE && log.answers.ncCreate) {
        return *log.answers.ncCreate;
    }
    if (message == WM_CREATE && log.answers.create) {
        return *log.answers.create;
    }
    if (log.answers.onMessage) {
        log.answers.onMessage(message, wParam);
    }
    if (message == WM_PAINT) {
        PaintInfo paint;
        log.system->beginPaint(window, paint);
        log.system->endPaint(window, paint);
        return 0;
    }
    return log.system->defWindowProc(window, message, wParam, lParam);
}

inline void contractTimerProcedure(platform::WindowHandle, std::uint32_t, std::uintptr_t id, std::uint32_t) {
    CContractLog::current().procedureTicks.push_back(id);
}

inline constexpr const char* ContractClass = "VkContract";
inline constexpr const char* NotAvailable = "not available here";

template <typename Backend> class WindowSystemContract : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        ASSERT_TRUE(backend.start(reason)) << reason;
        log().system = &backend.system();
        scope = std::make_unique<platform::CWindowSystemScope>(backend.system());
        if (!Backend::Available) {
            return;
        }
        platform::WindowClass windowClass;
        windowClass.procedure = &contractProcedure;
        windowClass.className = ContractClass;
        ASSERT_TRUE(system().registerClass(windowClass)) << system().lastErrorText();
    }
    void TearDown() override {
        for (const platform::WindowHandle window : windows) {
            system().destroyWindow(window);
        }
        scope.reset();
        log() = {};
    }

    platform::CWindowSystem& system() { return backend.system(); }
    static CContractLog& log() { return CContractLog::current(); }

    // A top-level window of the test class with that client size, at (60, 40) on the screen.
    platform::WindowHandle makeWindow(std::uint32_t style = platform::WS_OVERLAPPEDWINDOW,
                                      std::int32_t clientWidth = 200, std::int32_t clientHeight = 150,
                                      void* createParam = nullptr) {
        const platform::Rect outer =
            system().adjustWindowRect({0, 0, clientWidth, clientHeight}, style, false, 0);
        const platform::WindowHandle window =
            system().createWindow(0, ContractClass, "contract", style, 60, 40, outer.right - outer.left,
                                  outer.bottom - outer.top, nullptr, nullptr, createParam);
        if (window != nullptr) {
            windows.push_back(window);
        }
        return window;
    }
    void forget(platform::WindowHandle window) { std::erase(windows, window); }

    // Dispatches messages until one for which done holds has been dispatched; every message
    // taken from the queue is returned in order. When getMessage answers WM_QUIT, ok is set
    // false and that message (with its exit code) ends the list.
    std::vector<platform::Message> pumpUntil(const std::function<bool(const platform::Message&)>& done,
                                             bool* ok = nullptr) {
        std::vector<platform::Message> taken;
        platform::Message message;
        while (true) {
            if (!system().getMessage(message)) {
                taken.push_back(message);
                if (ok != nullptr) {
                    *ok = false;
                }
                return taken;
            }
            taken.push_back(message);
            system().translateMessage(message);
            system().dispatchMessage(message);
            if (done(message)) {
                if (ok != nullptr) {
                    *ok = true;
                }
                return taken;
            }
        }
    }
    static auto isMessage(std::uint32_t number) {
        return [number](const platform::Message& m) { return m.message == number; };
    }
    // The numbers of the received messages that are one of those asked for, in order.
    static std::vector<std::uint32_t> receivedOf(std::initializer_list<std::uint32_t> asked) {
        std::vector<std::uint32_t> numbers;
        for (const CReceived& r : log().received) {
            if (std::find(asked.begin(), asked.end(), r.message) != asked.end()) {
                numbers.push_back(r.message);
            }
        }
        return numbers;
    }

    Backend backend;
    std::unique_ptr<platform::CWindowSystemScope> scope;
    std::vector<platform::WindowHandle> windows;
};

TYPED_TEST_SUITE_P(WindowSystemContract);

using namespace platform;

// WM_NCCREATE then WM_CREATE reach the procedure during createWindow, both with the creation
// parameter first in the record; the window exists when createWindow returns.
TYPED_TEST_P(WindowSystemContract, CreationSendsNcCreateThenCreateWithTheRecord) {
    int marker = 0;
    const WindowHandle window = this->makeWindow(WS_OVERLAPPEDWINDOW, 200, 150, &marker);
    if (!TypeParam::Available) {
        EXPECT_EQ(window, nullptr);
        EXPECT_EQ(this->system().lastErrorText(), NotAvailable);
        EXPECT_FALSE(this->system().registerClass(WindowClass{}));
        return;
    }
    ASSERT_NE(window, nullptr) << this->system().lastErrorText();
    EXPECT_EQ(this->receivedOf({WM_NCCREATE, WM_CREATE}),
              (std::vector<std::uint32_t>{WM_NCCREATE, WM_CREATE}));
    const Rect outer = this->system().adjustWindowRect({0, 0, 200, 150}, WS_OVERLAPPEDWINDOW, false, 0);
    for (const CReceived& r : this->log().received) {
        if (r.message == WM_NCCREATE || r.message == WM_CREATE) {
            EXPECT_EQ(r.window, window);
            EXPECT_EQ(r.createParam, &marker);
            EXPECT_EQ(r.width, outer.right - outer.left);
            EXPECT_EQ(r.height, outer.bottom - outer.top);
        }
    }
    const Rect client = this->system().getClientRect(window);
    EXPECT_EQ(client, (Rect{0, 0, 200, 150}));
}

// A procedure that refuses WM_NCCREATE (0) or WM_CREATE (-1) makes createWindow answer null;
// a refused WM_NCCREATE is followed by WM_NCDESTROY alone, a refused WM_CREATE by WM_NCDESTROY
// with or without WM_DESTROY before it (the emulating backends send it, as to any destroyed
// window; Wine does not), and nothing reaches the procedure for the window after WM_NCDESTROY.
TYPED_TEST_P(WindowSystemContract, RefusedCreationGivesNoWindow) {
    if (!TypeParam::Available) {
        EXPECT_EQ(this->makeWindow(), nullptr);
        return;
    }
    struct CCase {
        const char* name;
        std::optional<LResult> ncCreate;
        std::optional<LResult> create;
        std::vector<std::vector<std::uint32_t>> allowed; // the messages of creation and destruction
    };
    const CCase cases[] = {
        {"WM_NCCREATE answers 0", 0, std::nullopt, {{WM_NCCREATE, WM_NCDESTROY}}},
        {"WM_CREATE answers -1",
         std::nullopt,
         -1,
         {{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}, {WM_NCCREATE, WM_CREATE, WM_NCDESTROY}}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        this->log().received.clear();
        this->log().answers.ncCreate = c.ncCreate;
        this->log().answers.create = c.create;
        EXPECT_EQ(this->makeWindow(), nullptr);
        EXPECT_THAT(c.allowed, ::testing::Contains(
                                   this->receivedOf({WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY})));
        const auto& received = this->log().received;
        const auto ncDestroy = std::find_if(received.begin(), received.end(),
                                            [](const CReceived& r) { return r.message == WM_NCDESTROY; });
        ASSERT_NE(ncDestroy, received.end());
        EXPECT_EQ(ncDestroy + 1, received.end()) << "a message after WM_NCDESTROY";
    }
}

// destroyWindow sends WM_DESTROY then WM_NCDESTROY; afterwards the handle is gone.
TYPED_TEST_P(WindowSystemContract, DestroySendsDestroyThenNcDestroy) {
    if (!TypeParam::Available) {
        EXPECT_FALSE(this->system().destroyWindow(nullptr));
        return;
    }
    const WindowHandle window = this->makeWindow();
    ASSERT_NE(window, nullptr);
    this->forget(window);
    this->log().received.clear();
    ASSERT_TRUE(this->system().destroyWindow(window));
    EXPECT_EQ(this->receivedOf({WM_DESTROY, WM_NCDESTROY}),
              (std::vector<std::uint32_t>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(this->system().destroyWindow(window));
}

// One pointer per window and name; removing answers the value that was there.
TYPED_TEST_P(WindowSystemContract, PropertiesAreKeptPerWindowAndName) {
    int first = 1;
    int second = 2;
    if (!TypeParam::Available) {
        EXPECT_FALSE(this->system().setProp(nullptr, "VkObject", &first));
        EXPECT_EQ(this->system().getProp(nullptr, "VkObject"), nullptr);
        return;
    }
    const WindowHandle a = this->makeWindow();
    const WindowHandle b = this->makeWindow();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(this->system().setProp(a, "VkObject", &first));
    EXPECT_TRUE(this->system().setProp(b, "VkObject", &second));
    EXPECT_EQ(this->system().getProp(a, "VkObject"), &first);
    EXPECT_EQ(this->system().getProp(b, "VkObject"), &second);
    EXPECT_EQ(this->system().getProp(a, "VkOther"), nullptr);
    EXPECT_EQ(this->system().removeProp(a, "VkObject"), &first);
    EXPECT_EQ(this->system().getProp(a, "VkObject"), nullptr);
    EXPECT_EQ(this->system().getProp(b, "VkObject"), &second);
}

// Posted messages arrive in the order posted with their parameters; sendMessage calls the
// procedure at once and answers its result; WM_QUIT ends getMessage with the exit code.
TYPED_TEST_P(WindowSystemContract, MessagesArriveInOrderAndSendCallsAtOnce) {
    if (!TypeParam::Available) {
        EXPECT_FALSE(this->system().postMessage(nullptr, WM_USER, 0, 0));
        this->system().postQuitMessage(3);
        Message message;
        EXPECT_FALSE(this->system().getMessage(message)) << "getMessage must not wait for nothing";
        return;
    }
    const WindowHandle window = this->makeWindow();
    ASSERT_NE(window, nullptr);
    this->log().answers.onMessage = [](std::uint32_t, WParam) {};
    for (std::uint32_t i = 1; i <= 3; ++i) {
        ASSERT_TRUE(this->system().postMessage(window, WM_USER + i, i * 10, static_cast<LParam>(i) * -100));
    }
    this->pumpUntil(this->isMessage(WM_USER + 3));
    std::vector<CReceived> user;
    for (const CReceived& r : this->log().received) {
        if (r.message > WM_USER && r.message <= WM_USER + 3) {
            user.push_back(r);
        }
    }
    ASSERT_EQ(user.size(), 3U);
    for (std::uint32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(user[i - 1].message, WM_USER + i);
        EXPECT_EQ(user[i - 1].window, window);
        EXPECT_EQ(user[i - 1].wParam, i * 10);
        EXPECT_EQ(user[i - 1].lParam, static_cast<LParam>(i) * -100);
    }

    const std::size_t before = this->log().received.size();
    this->system().sendMessage(window, WM_USER + 7, 1, 2);
    ASSERT_EQ(this->log().received.size(), before + 1) << "sendMessage did not call the procedure at once";
    EXPECT_EQ(this->log().received.back().message, WM_USER + 7);

    this->system().postQuitMessage(7);
    bool ok = true;
    const auto taken = this->pumpUntil([](const Message&) { return false; }, &ok);
    EXPECT_FALSE(ok);
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back().wParam, 7U);
}

// A timer ticks as WM_TIMER with its id, after the messages posted before it is due; a timer
// with a procedure calls the procedure from dispatchMessage instead of the window procedure;
// killTimer stops the ticks, the pending one too.
TYPED_TEST_P(WindowSystemContract, TimersTickAfterPostedMessagesAndStopWhenKilled) {
    if (!TypeParam::Available) {
        EXPECT_EQ(this->system().setTimer(nullptr, 5, 10, nullptr), 0U);
        EXPECT_FALSE(this->system().killTimer(nullptr, 5));
        return;
    }
    const WindowHandle window = this->makeWindow();
    ASSERT_NE(window, nullptr);
    constexpr std::uintptr_t Plain = 5;
    constexpr std::uintptr_t WithProcedure = 6;
    ASSERT_EQ(this->system().setTimer(window, Plain, 10, nullptr), Plain);
    ASSERT_EQ(this->system().setTimer(window, WithProcedure, 10, &contractTimerProcedure), WithProcedure);
    this->backend.letTimePass(30);
    ASSERT_TRUE(this->system().postMessage(window, WM_USER + 1, 0, 0));
    const auto isTick = [](std::uintptr_t id) {
        return [id](const Message& m) { return m.message == WM_TIMER && m.wParam == id; };
    };
    const auto taken = this->pumpUntil(isTick(Plain));
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.front().message, WM_USER + 1) << "a timer tick came before a posted message";
    this->pumpUntil(isTick(WithProcedure));
    EXPECT_EQ(this->log().procedureTicks, (std::vector<std::uintptr_t>{WithProcedure}));
    for (const CReceived& r : this->log().received) {
        EXPECT_FALSE(r.message == WM_TIMER && r.wParam == WithProcedure)
            << "the window procedure got the tick of a timer with a procedure";
    }

    // Both timers come due again, then are killed before their ticks are taken.
    this->backend.letTimePass(30);
    EXPECT_TRUE(this->system().killTimer(window, Plain));
    EXPECT_TRUE(this->system().killTimer(window, WithProcedure));
    EXPECT_FALSE(this->system().killTimer(window, Plain));
    this->log().received.clear();
    this->log().procedureTicks.clear();
    ASSERT_TRUE(this->system().postMessage(window, WM_USER + 2, 0, 0));
    this->backend.letTimePass(30);
    ASSERT_TRUE(this->system().postMessage(window, WM_USER + 3, 0, 0));
    this->pumpUntil(this->isMessage(WM_USER + 3));
    EXPECT_TRUE(this->log().procedureTicks.empty());
    for (const CReceived& r : this->log().received) {
        EXPECT_NE(r.message, WM_TIMER) << "a killed timer ticked";
    }
}

// setCapture answers the previous capture; releaseCapture ends it.
TYPED_TEST_P(WindowSystemContract, CaptureIsSetAnsweredAndReleased) {
    if (!TypeParam::Available) {
        EXPECT_EQ(this->system().setCapture(nullptr), nullptr);
        EXPECT_EQ(this->system().getCapture(), nullptr);
        EXPECT_FALSE(this->system().releaseCapture());
        return;
    }
    const WindowHandle a = this->makeWindow();
    const WindowHandle b = this->makeWindow();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    this->system().showWindow(a, SW_SHOW);
    this->system().showWindow(b, SW_SHOW);
    EXPECT_EQ(this->system().getCapture(), nullptr);
    EXPECT_EQ(this->system().setCapture(a), nullptr);
    EXPECT_EQ(this->system().getCapture(), a);
    EXPECT_EQ(this->system().setCapture(b), a);
    EXPECT_EQ(this->system().getCapture(), b);
    EXPECT_TRUE(this->system().releaseCapture());
    EXPECT_EQ(this->system().getCapture(), nullptr);
}

// With nobody at the keyboard or the mouse, no key or button is down, outside a message and
// while a posted one is handled.
TYPED_TEST_P(WindowSystemContract, KeysNobodyHoldsAreUp) {
    EXPECT_FALSE(anyKeyHeld(this->system()));
    if (!TypeParam::Available) {
        return;
    }
    const WindowHandle window = this->makeWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(this->system().postMessage(window, WM_USER + 1, 0, 0));
    this->pumpUntil(this->isMessage(WM_USER + 1));
    ASSERT_EQ(this->log().received.back().message, WM_USER + 1);
    EXPECT_FALSE(this->log().received.back().anyKeyDown);
}

// The monitors are the system's own list, the primary one first: the screen's metrics and
// work area are the primary monitor's, every work area lies in its monitor, and a null
// window is on the primary one.
TYPED_TEST_P(WindowSystemContract, MonitorsAreTheSystemsList) {
    const std::vector<MonitorInfo> monitors = this->system().monitors();
    EXPECT_EQ(monitors, this->backend.expectedMonitors());
    if (!TypeParam::Available) {
        EXPECT_EQ(this->system().systemMetric(SystemMetric::ScreenWidth), 0);
        EXPECT_EQ(this->system().getWorkArea(), Rect{});
        return;
    }
    ASSERT_FALSE(monitors.empty());
    const MonitorInfo& primary = monitors.front();
    EXPECT_EQ(primary.monitor, (Rect{0, 0, this->system().systemMetric(SystemMetric::ScreenWidth),
                                     this->system().systemMetric(SystemMetric::ScreenHeight)}));
    EXPECT_EQ(primary.work, this->system().getWorkArea());
    for (const MonitorInfo& m : monitors) {
        EXPECT_TRUE(m.work.left >= m.monitor.left && m.work.top >= m.monitor.top &&
                    m.work.right <= m.monitor.right && m.work.bottom <= m.monitor.bottom)
            << ::testing::PrintToString(m);
    }
    EXPECT_EQ(this->system().monitorFromWindow(nullptr), primary);
}

// The font resolution is the desktop's, as the system itself answers it.
TYPED_TEST_P(WindowSystemContract, FontResolutionIsTheDesktops) {
    EXPECT_EQ(this->system().logicalPixelsPerInchY(), this->backend.expectedFontResolution());
}

// A window made with the outer size adjustWindowRect gives for a client size has that client
// size, for each frame the program uses; the frame's depth is what lies between the window
// rectangle and the client area, on every side at least zero.
TYPED_TEST_P(WindowSystemContract, FramesGiveTheClientSizeAskedFor) {
    if (!TypeParam::Available) {
        EXPECT_EQ(this->system().getClientRect(nullptr), Rect{});
        EXPECT_EQ(this->system().getWindowRect(nullptr), Rect{});
        return;
    }
    for (const std::uint32_t style :
         {WS_OVERLAPPEDWINDOW, WS_POPUP | WS_BORDER, WS_POPUP, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX}) {
        SCOPED_TRACE(style);
        const Rect adjusted = this->system().adjustWindowRect({0, 0, 200, 150}, style, false, 0);
        EXPECT_TRUE(adjusted.left <= 0 && adjusted.top <= 0 && adjusted.right >= 200 &&
                    adjusted.bottom >= 150);
        const WindowHandle window = this->makeWindow(style, 200, 150);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(this->system().getClientRect(window), (Rect{0, 0, 200, 150}));
        const Rect outer = this->system().getWindowRect(window);
        EXPECT_EQ(outer.right - outer.left, adjusted.right - adjusted.left);
        EXPECT_EQ(outer.bottom - outer.top, adjusted.bottom - adjusted.top);
        const Rect frame = this->system().getFrameExtents(window);
        EXPECT_TRUE(frame.left >= 0 && frame.top >= 0 && frame.right >= 0 && frame.bottom >= 0);
    }
}

// The message box is modal over its owner: the owner's timer keeps ticking while it is open,
// and closing it answers IDOK.
TYPED_TEST_P(WindowSystemContract, MessageBoxKeepsTheOwnersTimersAndAnswersOk) {
    if (!TypeParam::Available) {
        EXPECT_EQ(this->system().messageBox(nullptr, "text", "caption", MB_OK), 0);
        return;
    }
    const WindowHandle owner = this->makeWindow();
    ASSERT_NE(owner, nullptr);
    this->system().showWindow(owner, SW_SHOW);
    constexpr std::uintptr_t Timer = 9;
    ASSERT_EQ(this->system().setTimer(owner, Timer, 20, nullptr), Timer);
    const std::string caption = "VkContractBox";
    int ticks = 0;
    bool open = false;
    this->log().answers.onMessage = [&](std::uint32_t message, WParam wParam) {
        if (message != WM_TIMER || wParam != Timer || !open) {
            return;
        }
        ++ticks;
        if (ticks >= 3) {
            this->backend.closeMessageBox(caption);
        }
    };
    this->backend.beforeMessageBox();
    open = true;
    const std::int32_t answer = this->system().messageBox(owner, "lines\t12", caption, MB_OK);
    open = false;
    EXPECT_EQ(answer, IDOK);
    EXPECT_GE(ticks, 3) << "the owner's timer stopped while the box was open";
    this->system().killTimer(owner, Timer);
}

REGISTER_TYPED_TEST_SUITE_P(WindowSystemContract, CreationSendsNcCreateThenCreateWithTheRecord,
                            RefusedCreationGivesNoWindow, DestroySendsDestroyThenNcDestroy,
                            PropertiesAreKeptPerWindowAndName, MessagesArriveInOrderAndSendCallsAtOnce,
                            TimersTickAfterPostedMessagesAndStopWhenKilled, CaptureIsSetAnsweredAndReleased,
                            KeysNobodyHoldsAreUp, MonitorsAreTheSystemsList, FontResolutionIsTheDesktops,
                            FramesGiveTheClientSizeAskedFor, MessageBoxKeepsTheOwnersTimersAndAnswersOk);

} // namespace contract
