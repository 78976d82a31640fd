// Keyboard and mouse input from a real X server (driven with xdotool) as
// window messages.

#include "SdlFixture.h"

#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"

#include <chrono>
#include <thread>

using namespace platform;

namespace {

struct CKeyCase {
    const char* keys;      // as xdotool names them
    std::uint32_t message; // the message the main key arrives as
    std::int32_t virtualKey;
    bool shift;
    bool control;
    const char* sides = ""; // the sided modifier keys held, as CSeenMessage::sides
};

// Letters come as capitals, the digit row as 48 to 57, the keypad as 96 to
// 105; Alt combinations and F10 are system keys.
const CKeyCase keyCases[] = {
    {"a", WM_KEYDOWN, 'A', false, false},
    {"z", WM_KEYDOWN, 'Z', false, false},
    {"0", WM_KEYDOWN, '0', false, false},
    {"7", WM_KEYDOWN, '7', false, false},
    {"KP_Insert", WM_KEYDOWN, VK_NUMPAD0, false, false},
    {"Left", WM_KEYDOWN, VK_LEFT, false, false},
    {"Up", WM_KEYDOWN, VK_UP, false, false},
    {"Right", WM_KEYDOWN, VK_RIGHT, false, false},
    {"Down", WM_KEYDOWN, VK_DOWN, false, false},
    {"Return", WM_KEYDOWN, VK_RETURN, false, false},
    {"space", WM_KEYDOWN, VK_SPACE, false, false},
    {"Escape", WM_KEYDOWN, VK_ESCAPE, false, false},
    {"BackSpace", WM_KEYDOWN, VK_BACK, false, false},
    {"Tab", WM_KEYDOWN, VK_TAB, false, false},
    {"Delete", WM_KEYDOWN, VK_DELETE, false, false},
    {"Insert", WM_KEYDOWN, VK_INSERT, false, false},
    {"F1", WM_KEYDOWN, VK_F1, false, false},
    {"F12", WM_KEYDOWN, VK_F1 + 11, false, false},
    {"shift+Left", WM_KEYDOWN, VK_LEFT, true, false, "LS"},
    {"ctrl+Left", WM_KEYDOWN, VK_LEFT, false, true, "LC"},
    {"shift+ctrl+Left", WM_KEYDOWN, VK_LEFT, true, true, "LS LC"},
    {"shift+q", WM_KEYDOWN, 'Q', true, false, "LS"},
    // xdotool presses a modifier's first key, the left-hand one, along with any modifier key it
    // is given, so each right-hand key comes with its left-hand twin; the right-hand bit is the
    // one that shows the right-hand key.
    {"Shift_R+Left", WM_KEYDOWN, VK_LEFT, true, false, "LS RS"},
    {"Control_R+Left", WM_KEYDOWN, VK_LEFT, false, true, "LC RC"},
    {"Shift_R+Control_R+q", WM_KEYDOWN, 'Q', true, true, "LS RS LC RC"},
    {"alt+x", WM_SYSKEYDOWN, 'X', false, false},
    {"F10", WM_SYSKEYDOWN, VK_F10, false, false},
};

bool isKeyMessage(std::uint32_t message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

} // namespace

using SdlInput = CSdlDisplayTest;

TEST_P(SdlInput, KeysArriveAsVirtualKeysWithTheModifiersOfTheirMoment) {
    const WindowHandle window = makeWindow("keys", WS_OVERLAPPEDWINDOW, 100, 100, 200, 200);
    ASSERT_NE(window, nullptr);
    runCommand("xdotool windowfocus --sync " + std::to_string(xWindow("keys")));
    runFor(100);

    for (const CKeyCase& c : keyCases) {
        seen.clear();
        runCommand(std::string("xdotool key --delay 20 ") + c.keys);
        ASSERT_TRUE(runUntil([&] {
            for (const CSeenMessage& m : seen) {
                if ((m.message == WM_KEYUP || m.message == WM_SYSKEYUP) &&
                    m.wParam == static_cast<WParam>(c.virtualKey))
                    return true;
            }
            return false;
        })) << c.keys
            << [&] {
                   std::string all;
                   for (const CSeenMessage& m : seen) {
                       if (isKeyMessage(m.message)) {
                           all += " " + std::to_string(m.message) + ":" + std::to_string(m.wParam);
                       }
                   }
                   return all;
               }();
        runFor(50); // the modifiers' own releases

        const CSeenMessage* down = nullptr;
        for (const CSeenMessage& m : seen) {
            if (isKeyMessage(m.message) && m.wParam == static_cast<WParam>(c.virtualKey) && down == nullptr) {
                down = &m;
            }
        }
        ASSERT_NE(down, nullptr) << c.keys;
        EXPECT_EQ(down->message, c.message) << c.keys;
        EXPECT_EQ(down->window, window) << c.keys;
        EXPECT_EQ(down->shift, c.shift) << c.keys;
        EXPECT_EQ(down->control, c.control) << c.keys;
        EXPECT_EQ(down->sides, c.sides) << c.keys;
        // Asked after the keys were released, the state says so: each message
        // carries its own.
        EXPECT_FALSE(seen.back().shift) << c.keys;
        EXPECT_FALSE(seen.back().control) << c.keys;
    }
}

TEST_P(SdlInput, AHeldKeyRepeatsAsFurtherKeyDowns) {
    ASSERT_NE(makeWindow("repeat", WS_OVERLAPPEDWINDOW, 100, 100, 200, 200), nullptr);
    runCommand("xdotool windowfocus --sync " + std::to_string(xWindow("repeat")));
    runFor(100);
    seen.clear();
    runCommand("xdotool keydown d sleep 0.9 keyup d");
    runFor(200);

    int downs = 0;
    int ups = 0;
    for (const CSeenMessage& m : seen) {
        if (m.wParam != 'D') {
            continue;
        }
        if (m.message == WM_KEYDOWN) {
            // Repeats say that the key was down before.
            EXPECT_EQ((m.lParam >> 30) & 1, downs == 0 ? 0 : 1);
            ++downs;
        }
        if (m.message == WM_KEYUP) {
            ++ups;
        }
    }
    EXPECT_GE(downs, 3);
    EXPECT_EQ(ups, 1);
}

TEST_P(SdlInput, MouseButtonsAndMovesArriveInClientCoordinatesWithTheirFlags) {
    const WindowHandle window = makeWindow("mouse", WS_OVERLAPPEDWINDOW, 100, 100, 200, 200);
    ASSERT_NE(window, nullptr);
    const auto geometry = settledGeometry(xWindow("mouse"));
    ASSERT_TRUE(geometry);
    // Capture while a button is held, as the shell does.
    onMessage = [&](WindowHandle w, std::uint32_t message, WParam, LParam) -> std::optional<LResult> {
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
            system->setCapture(w);
        }
        if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) {
            system->releaseCapture();
        }
        return std::nullopt;
    };
    auto at = [&](int x, int y) {
        return std::to_string(geometry->x + x) + " " + std::to_string(geometry->y + y);
    };
    runCommand("xdotool mousemove " + at(30, 40));
    runFor(100);
    seen.clear();
    runCommand("xdotool mousedown 1");
    runFor(100);
    runCommand("xdotool mousemove " + at(45, 52));
    runFor(100);
    runCommand("xdotool mousemove " + at(-3, 60)); // outside, while captured
    runFor(100);
    runCommand("xdotool mouseup 1");
    runFor(100);
    runCommand("xdotool mousemove " + at(70, 80) + " keydown shift click 3 keyup shift");
    runFor(150);

    const auto downs = messagesOf(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(xFromLParam(downs[0].lParam), 30);
    EXPECT_EQ(yFromLParam(downs[0].lParam), 40);
    EXPECT_EQ(downs[0].wParam, MK_LBUTTON);
    EXPECT_TRUE(downs[0].leftButton);

    const auto moves = messagesOf(WM_MOUSEMOVE);
    bool sawInside = false;
    bool sawOutside = false;
    for (const CSeenMessage& m : moves) {
        if (xFromLParam(m.lParam) == 45 && yFromLParam(m.lParam) == 52) {
            sawInside = true;
            EXPECT_EQ(m.wParam, MK_LBUTTON);
            EXPECT_TRUE(m.leftButton);
        }
        if (xFromLParam(m.lParam) == -3 && yFromLParam(m.lParam) == 60) {
            sawOutside = true;
        }
    }
    EXPECT_TRUE(sawInside);
    EXPECT_TRUE(sawOutside) << "a captured pointer left of the window has a negative x";

    const auto ups = messagesOf(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(xFromLParam(ups[0].lParam), -3);
    EXPECT_EQ(ups[0].wParam, 0u);
    EXPECT_FALSE(ups[0].leftButton);

    const auto rightDowns = messagesOf(WM_RBUTTONDOWN);
    ASSERT_EQ(rightDowns.size(), 1u);
    EXPECT_EQ(xFromLParam(rightDowns[0].lParam), 70);
    EXPECT_EQ(yFromLParam(rightDowns[0].lParam), 80);
    EXPECT_EQ(rightDowns[0].wParam, MK_RBUTTON | MK_SHIFT);
    EXPECT_TRUE(rightDowns[0].shift);
    EXPECT_TRUE(rightDowns[0].rightButton);
    EXPECT_EQ(messagesOf(WM_RBUTTONUP).size(), 1u);
}

// The cursor asked while a press is handled is where the press happened, even
// when the pointer has moved on before the program reads its events: a window
// drag measures from there.
TEST_P(SdlInput, APressReportsTheCursorOfItsMomentNotOfItsReading) {
    const WindowHandle window = makeWindow("press", WS_OVERLAPPEDWINDOW, 100, 100, 200, 200);
    ASSERT_NE(window, nullptr);
    const auto geometry = settledGeometry(xWindow("press"));
    ASSERT_TRUE(geometry);
    const int pressX = geometry->x + 50;
    const int pressY = geometry->y + 60;
    runCommand("xdotool mousemove " + std::to_string(pressX) + " " + std::to_string(pressY));
    runFor(100);
    seen.clear();
    runCommand("xdotool mousedown 2 mousemove " + std::to_string(pressX + 25) + " " +
               std::to_string(pressY + 15));
    runFor(100);
    runCommand("xdotool mouseup 2");
    runFor(100);

    const auto downs = messagesOf(WM_MBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].cursor.x, pressX);
    EXPECT_EQ(downs[0].cursor.y, pressY);
    const auto ups = messagesOf(WM_MBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].cursor.x, pressX + 25);
    EXPECT_EQ(ups[0].cursor.y, pressY + 15);
}

// Without a manager Alt+F4 reaches the window as a system key, whose default
// handling asks to close; openbox takes the key itself and sends its close
// request. Either way the window hears the close message once per press, and
// its default handling destroys it.
TEST_P(SdlInput, AltF4AsksTheWindowToClose) {
    const WindowHandle window = makeWindow("closing", WS_OVERLAPPEDWINDOW, 100, 100, 200, 200);
    ASSERT_NE(window, nullptr);
    runCommand("xdotool windowfocus --sync " + std::to_string(xWindow("closing")));
    runFor(100);
    bool refuse = true;
    onMessage = [&](WindowHandle, std::uint32_t message, WParam, LParam) -> std::optional<LResult> {
        if (message == WM_CLOSE && refuse) {
            return 0;
        }
        return std::nullopt;
    };
    runCommand("xdotool key alt+F4");
    ASSERT_TRUE(runUntil([&] { return messagesOf(WM_CLOSE).size() == 1; }));
    runFor(100);
    EXPECT_EQ(messagesOf(WM_CLOSE).size(), 1u);
    EXPECT_TRUE(messagesOf(WM_DESTROY).empty());

    refuse = false;
    runCommand("xdotool key alt+F4");
    EXPECT_TRUE(runUntil([&] { return messagesOf(WM_DESTROY).size() == 1; }));
    EXPECT_EQ(system->getWindowRect(window), Rect{});
}

INSTANTIATE_TEST_SUITE_P(, SdlInput, ::testing::Bool(), managerName);
