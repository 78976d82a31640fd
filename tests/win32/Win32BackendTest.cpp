// The Windows backend's own behaviour, under Wine: the creation record and the default
// procedure, timers with procedures, the file replace and the GDI fonts. Windows here are
// message-only windows, which need no display.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/draw/Surface.h"
#include "platform/os/FileSystem.h"
#include "platform/text/Font.h"
#include "platform/win32/Win32WindowSystem.h"
#include "platform/win32/Win32Winmm.h"
#include "platform/window/WindowMessages.h"
#include "tests/support/UniqueDirectory.h"

// After our own headers: the system's headers define the same names as macros.
#include <windows.h>

using namespace platform;

namespace {

const WindowHandle messageOnlyParent = reinterpret_cast<WindowHandle>(HWND_MESSAGE);

struct CCreationSeen {
    int calls = 0;
    void* createParam = nullptr;
    std::string title;
    std::string className;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

win32::CWin32WindowSystem* backend = nullptr;
CCreationSeen* seen = nullptr;

LResult recordingProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    if ((message == WM_NCCREATE || message == WM_CREATE) && seen != nullptr) {
        const auto* record = pointerFromLParam<CreateRecord>(lParam);
        ++seen->calls;
        seen->createParam = record->createParam;
        seen->title = record->title;
        seen->className = record->className;
        seen->width = record->width;
        seen->height = record->height;
    }
    return backend->defWindowProc(window, message, wParam, lParam);
}

class Win32Backend : public ::testing::Test {
protected:
    void SetUp() override { backend = &system; }
    void TearDown() override { backend = nullptr; }

    WindowHandle makeWindow(const std::string& className, void* param) {
        WindowClass description;
        description.procedure = &recordingProc;
        description.className = className;
        if (!system.registerClass(description)) {
            return nullptr;
        }
        return system.createWindow(0, className, "Varnel Kodrax", 0, 10, 20, 250, 500, messageOnlyParent,
                                   nullptr, param);
    }

    win32::CWin32WindowSystem system{nullptr};
};

// The procedure sees our record in both creation messages, and the system's default
// procedure gets its own record back: creation goes on and the title is the one asked for.
TEST_F(Win32Backend, CreationMessagesCarryOurRecordAndTheDefaultProcedureTheSystems) {
    CCreationSeen creation;
    seen = &creation;
    int marker = 0;
    const WindowHandle window = makeWindow("VkCreationTest", &marker);
    seen = nullptr;
    ASSERT_NE(window, nullptr) << system.lastErrorText();
    EXPECT_EQ(creation.calls, 2);
    EXPECT_EQ(creation.createParam, &marker);
    EXPECT_EQ(creation.title, "Varnel Kodrax");
    EXPECT_EQ(creation.className, "VkCreationTest");
    EXPECT_EQ(creation.width, 250);
    EXPECT_EQ(creation.height, 500);
    char title[64] = {};
    GetWindowTextA(reinterpret_cast<HWND>(window), title, sizeof title);
    EXPECT_STREQ(title, "Varnel Kodrax");
    EXPECT_TRUE(system.setProp(window, "WINDOW_INSTANCE", &marker));
    EXPECT_EQ(system.getProp(window, "WINDOW_INSTANCE"), &marker);
    EXPECT_EQ(system.removeProp(window, "WINDOW_INSTANCE"), &marker);
    EXPECT_TRUE(system.destroyWindow(window));
    EXPECT_FALSE(system.registerClass(
        WindowClass{0, &recordingProc, nullptr, nullptr, nullptr, true, false, "vkcreationtest"}))
        << "class names compare without case";
}

// The class icons are made at the system's sizes from the picture the program gave, and are
// gone once the window system is.
TEST(Win32BackendIcons, ClassIconsHaveTheSystemSizesAndAreFreedAtExit) {
    HICON large = nullptr;
    HICON small = nullptr;
    {
        win32::CWin32WindowSystem system{nullptr};
        CSurface picture(32, 32);
        picture.fillRect(0, 0, 32, 32, 0xFF0080FFu);
        ASSERT_TRUE(system.addIconResource(ResourceName::fromNumber(102), picture));
        WindowClass description;
        description.procedure = [](WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
            return static_cast<LResult>(
                DefWindowProcA(reinterpret_cast<HWND>(window), message, wParam, lParam));
        };
        description.className = "VkIconTest";
        description.icon = system.loadIcon(nullptr, ResourceName::fromNumber(102));
        description.smallIcon = system.loadIcon(nullptr, ResourceName::fromNumber(102));
        ASSERT_TRUE(system.registerClass(description));
        const WindowHandle window =
            system.createWindow(0, "VkIconTest", "", 0, 0, 0, 10, 10, messageOnlyParent, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        large = reinterpret_cast<HICON>(GetClassLongPtrA(reinterpret_cast<HWND>(window), GCLP_HICON));
        small = reinterpret_cast<HICON>(GetClassLongPtrA(reinterpret_cast<HWND>(window), GCLP_HICONSM));
        const auto width = [](HICON icon) {
            ICONINFO parts{};
            if (icon == nullptr || GetIconInfo(icon, &parts) == 0) {
                return -1;
            }
            BITMAP bitmap{};
            GetObjectA(parts.hbmColor, sizeof bitmap, &bitmap);
            DeleteObject(parts.hbmColor);
            DeleteObject(parts.hbmMask);
            return static_cast<int>(bitmap.bmWidth);
        };
        EXPECT_EQ(width(large), GetSystemMetrics(SM_CXICON));
        EXPECT_EQ(width(small), GetSystemMetrics(SM_CXSMICON));
        system.destroyWindow(window);
    }
    ICONINFO parts{};
    EXPECT_FALSE(GetIconInfo(large, &parts)) << "the large icon outlived the window system";
    EXPECT_FALSE(GetIconInfo(small, &parts)) << "the small icon outlived the window system";
}

// A move to a monitor of another resolution: the window takes the rectangle the system suggests.
TEST_F(Win32Backend, DpiChangeAppliesTheSuggestedRectangle) {
    const WindowHandle window = makeWindow("VkDpiTest", nullptr);
    ASSERT_NE(window, nullptr);
    RECT suggested{30, 40, 30 + 375, 40 + 750};
    system.sendMessage(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(system.getWindowRect(window), (Rect{30, 40, 405, 790}));
    system.destroyWindow(window);
}

// The layered style is set once: taken away, it stays on the window, which is made fully opaque,
// and the caller sees the style it asked for.
TEST_F(Win32Backend, TheLayeredStyleIsSetOnceAndOnlyTheOpacityChanges) {
    const WindowHandle window = makeWindow("VkLayeredTest", nullptr);
    ASSERT_NE(window, nullptr);
    const auto systemStyle = [&] {
        return static_cast<std::uint32_t>(GetWindowLongA(reinterpret_cast<HWND>(window), GWL_EXSTYLE));
    };
    const std::uint32_t plain = system.getWindowExStyle(window);
    ASSERT_EQ(plain & WS_EX_LAYERED, 0u);
    for (int focusChange = 0; focusChange < 20; ++focusChange) {
        // Losing the focus, then getting it back, as the shell does it.
        EXPECT_EQ(system.setWindowExStyle(window, system.getWindowExStyle(window) | WS_EX_LAYERED), plain);
        system.setLayeredAttributes(window, 0, 180, LWA_ALPHA);
        EXPECT_EQ(system.getWindowExStyle(window), plain | WS_EX_LAYERED);
        system.setLayeredAttributes(window, 0, 255, LWA_ALPHA);
        EXPECT_EQ(system.setWindowExStyle(window, system.getWindowExStyle(window) & ~WS_EX_LAYERED),
                  plain | WS_EX_LAYERED);
        EXPECT_EQ(system.getWindowExStyle(window), plain);
        EXPECT_EQ(systemStyle(), plain | WS_EX_LAYERED) << "the window itself stays layered";
    }
    system.destroyWindow(window);
}

std::vector<WParam> systemCommands;
LResult commandRecordingProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    if (message == WM_SYSCOMMAND) {
        systemCommands.push_back(wParam);
        return 0; // refused, as the game refuses a maximise
    }
    return backend->defWindowProc(window, message, wParam, lParam);
}

// A maximise by a double click on the caption carries the system's own low bits: the program
// sees the plain maximise command (and the plain minimise), other commands as they come.
TEST_F(Win32Backend, SystemCommandsReachTheProgramWithoutTheSystemsLowBits) {
    WindowClass description;
    description.procedure = &commandRecordingProc;
    description.className = "VkCommandTest";
    ASSERT_TRUE(system.registerClass(description));
    const WindowHandle window =
        system.createWindow(0, "VkCommandTest", "", 0, 0, 0, 10, 10, messageOnlyParent, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    systemCommands.clear();
    for (WParam command : {WParam{0xF032}, WParam{SC_MAXIMIZE}, WParam{0xF022}, WParam{SC_CLOSE}}) {
        system.sendMessage(window, WM_SYSCOMMAND, command, 0);
    }
    EXPECT_EQ(systemCommands, (std::vector<WParam>{SC_MAXIMIZE, SC_MAXIMIZE, SC_MINIMIZE, SC_CLOSE}));
    system.destroyWindow(window);
}

int timerTicks = 0;
void countingTimer(WindowHandle, std::uint32_t message, std::uintptr_t, std::uint32_t) {
    if (message == WM_TIMER) {
        ++timerTicks;
    }
}

// A timer's procedure travels with its WM_TIMER through getMessage and is called by
// dispatchMessage; a posted message comes out of the same queue with its parameters.
TEST_F(Win32Backend, TimerProceduresAndPostedMessagesGoThroughTheLoop) {
    const WindowHandle window = makeWindow("VkTimerTest", nullptr);
    ASSERT_NE(window, nullptr);
    timerTicks = 0;
    ASSERT_EQ(system.setTimer(window, 7, 10, &countingTimer), 7u);
    ASSERT_TRUE(system.postMessage(window, WM_USER + 1, 42, -5));
    bool posted = false;
    Message message;
    for (int n = 0; n < 200 && (timerTicks < 2 || !posted) && system.getMessage(message); ++n) {
        if (message.message == WM_USER + 1) {
            posted = message.window == window && message.wParam == 42 && message.lParam == -5;
            continue;
        }
        if (message.message == WM_TIMER) {
            EXPECT_EQ(message.timerProc, &countingTimer);
        }
        system.dispatchMessage(message);
    }
    EXPECT_TRUE(posted);
    EXPECT_GE(timerTicks, 2);
    EXPECT_TRUE(system.killTimer(window, 7));
    system.destroyWindow(window);
}

// A stand-in for winmm's joysticks: 16 slots, one device in `attachedId`, and a clock of the
// test's own; it counts what is asked.
struct CFakeJoysticks {
    static inline UINT attachedId = 2;
    static inline DWORD now = 1000;
    static inline int scans = 0;
    static inline int slotQuestions = 0;
    static inline std::vector<UINT> polled;

    static UINT WINAPI numDevs() {
        ++scans;
        return 16;
    }
    static MMRESULT WINAPI getPos(UINT id, JOYINFO*) {
        ++slotQuestions;
        return id == attachedId ? JOYERR_NOERROR : JOYERR_UNPLUGGED;
    }
    static MMRESULT WINAPI getPosEx(UINT id, JOYINFOEX* info) {
        polled.push_back(id);
        if (id != attachedId) {
            return JOYERR_UNPLUGGED;
        }
        info->dwXpos = 65535;
        info->dwButtons = 1;
        return JOYERR_NOERROR;
    }
    static DWORD WINAPI tickCount() { return now; }
};

// The shell polls every 40 ms: each poll asks only the device found. The slots are asked again
// after a few seconds, when the devices change, and when the device goes.
TEST_F(Win32Backend, JoystickPollsAskOnlyTheDeviceFound) {
    const win32::CJoystickCalls systemCalls = win32::joystickCalls();
    win32::joystickCalls() = {&CFakeJoysticks::numDevs, &CFakeJoysticks::getPos, &CFakeJoysticks::getPosEx,
                              &CFakeJoysticks::tickCount};
    CFakeJoysticks::polled.clear();
    CFakeJoysticks::scans = CFakeJoysticks::slotQuestions = 0;
    const auto poll = [&] {
        CJoystickState record;
        return system.joystickDeviceCount() == 1 &&
               system.getJoystickPosition(JoystickId1, record) == JoystickResult::NoError &&
               record.xPos == 65535 && record.buttons == 1;
    };

    for (int n = 0; n < 50; ++n) {
        ASSERT_TRUE(poll()) << n;
        CFakeJoysticks::now += 40;
    }
    EXPECT_EQ(CFakeJoysticks::scans, 1);
    EXPECT_EQ(CFakeJoysticks::slotQuestions, 16);
    EXPECT_EQ(CFakeJoysticks::polled, std::vector<UINT>(50, 2));

    CFakeJoysticks::now += 3000;
    EXPECT_TRUE(poll());
    EXPECT_EQ(CFakeJoysticks::scans, 2) << "after a few seconds";

    const WindowHandle window = makeWindow("VkJoystickTest", nullptr);
    ASSERT_NE(window, nullptr);
    system.sendMessage(window, WM_DEVICECHANGE, 7 /* the device tree changed */, 0);
    EXPECT_TRUE(poll());
    EXPECT_EQ(CFakeJoysticks::scans, 3) << "after WM_DEVICECHANGE";
    system.destroyWindow(window);

    // The device moves to another id: one failed poll, then the new id.
    CFakeJoysticks::attachedId = 5;
    EXPECT_FALSE(poll());
    EXPECT_TRUE(poll());
    EXPECT_EQ(CFakeJoysticks::scans, 4);
    EXPECT_EQ(CFakeJoysticks::polled.back(), 5u);
    win32::joystickCalls() = systemCalls;
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The replace leaves the whole new file and nothing else; a read-only file is left alone.
TEST(Win32BackendFiles, ReplaceKeepsOneWholeFileAndRefusesAReadOnlyTarget) {
    const std::filesystem::path dir = makeUniqueDirectory("vk-win32-files");
    ASSERT_FALSE(dir.empty());
    const std::string target = (dir / "hi-score.dat").string();
    std::ofstream(target, std::ios::binary) << "old=1/";

    EXPECT_EQ(replaceFileAtomically(target, "hi-lines=3/"), ReplaceResult::Ok);
    EXPECT_EQ(contents(target), "hi-lines=3/");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);
    EXPECT_TRUE(fileReadable(target));
    EXPECT_FALSE(fileReadable(dir.string())) << "a folder is not a readable file";

    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(replaceFileAtomically(target, "new=2/"), ReplaceResult::CreateFailed);
    EXPECT_EQ(contents(target), "hi-lines=3/");
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_TRUE(deleteFile(target));
    EXPECT_FALSE(deleteFile(target));
    std::filesystem::remove_all(dir);
}

// A target another program holds open without sharing (a virus scanner, an indexer) is waited
// for a moment; one held for good fails the save, leaves the old file whole and no temporary.
TEST(Win32BackendFiles, ReplaceWaitsBrieflyForATargetHeldWithoutSharing) {
    const std::filesystem::path dir = makeUniqueDirectory("vk-win32-held");
    ASSERT_FALSE(dir.empty());
    const std::string target = (dir / "hi-score.dat").string();
    std::ofstream(target, std::ios::binary) << "old=1/";
    const auto hold = [&] {
        return CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    };

    HANDLE held = hold();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread release([held] {
        Sleep(200);
        CloseHandle(held);
    });
    EXPECT_EQ(replaceFileAtomically(target, "hi-lines=4/"), ReplaceResult::Ok);
    release.join();
    EXPECT_EQ(contents(target), "hi-lines=4/");

    held = hold();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CAtomicReplace replace(target);
    EXPECT_EQ(replace.create(), ReplaceResult::Ok);
    EXPECT_EQ(replace.write("hi-lines=5/"), ReplaceResult::Ok);
    EXPECT_EQ(replace.commit(), ReplaceResult::RenameFailed);
    EXPECT_EQ(replace.error(), EACCES);
    CloseHandle(held);
    EXPECT_EQ(contents(target), "hi-lines=4/");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);
    std::filesystem::remove_all(dir);
}

// GDI makes the face asked for (Wine serves "Times New Roman" with Liberation Serif under the
// requested name); a face that is not installed gives no font, as on the other systems.
TEST(Win32BackendFonts, TheRequestedFaceIsMadeAndAnUnknownOneIsNot) {
    LogFont request;
    request.height = -12;
    request.faceName = "Times New Roman";
    const auto font = CFont::create(request);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->familyName(), "Times New Roman");
    EXPECT_EQ(font->emPixels(), 12);
    EXPECT_EQ(font->metrics().height, font->metrics().ascent + font->metrics().descent);
    const CGlyph& q = font->glyph('Q');
    EXPECT_GT(q.advance, 0);
    EXPECT_FALSE(q.coverage.empty());
    EXPECT_EQ(q.coverage.size(), static_cast<std::size_t>(q.width * q.rows));
    EXPECT_TRUE(font->glyph(' ').coverage.empty());
    EXPECT_EQ(font->extent("QQ").cx, 2 * q.advance);

    request.faceName = "No Such Face Anywhere";
    EXPECT_EQ(CFont::create(request), nullptr);
}

} // namespace
