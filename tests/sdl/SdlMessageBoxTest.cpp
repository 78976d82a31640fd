// The modal message box: shown over its owner, drawn, closed by Return, and
// the owner's timers and paints go on while it is open.

#include "SdlFixture.h"
#include "SentEvents.h"

#include "platform/text/Font.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace platform;

namespace {

constexpr std::uintptr_t GameTimer = 128;
constexpr std::uintptr_t PollTimer = 1;
constexpr const char* BoxCaption = "Finish";
constexpr std::uint32_t ButtonOutline = 0x0078D7; // the OK button's frame
constexpr int TicksBeforeClosing = 6;
constexpr int TicksBeforeGivingUp = 200;

int polls = 0;
void countPoll(WindowHandle, std::uint32_t, std::uintptr_t, std::uint32_t) {
    ++polls;
}

// The rows of a picture that hold text ink (dark pixels) above the first row of the button's
// outline, as runs [first, last], and the rightmost ink column of each run.
struct CInkLine {
    int top = 0;
    int bottom = 0;
    int right = -1;
};

bool isInk(std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) < 128 && ((pixel >> 8) & 0xFF) < 128 && (pixel & 0xFF) < 128;
}

std::vector<CInkLine> inkLines(const CPicture& picture) {
    std::vector<CInkLine> lines;
    bool inLine = false;
    for (int y = 0; y < picture.height; ++y) {
        int right = -1;
        bool outline = false;
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) == ButtonOutline) {
                outline = true;
            }
            if (isInk(picture.at(x, y))) {
                right = x;
            }
        }
        if (outline) {
            break;
        }
        if (right < 0) {
            inLine = false;
            continue;
        }
        if (!inLine) {
            lines.push_back(CInkLine{y, y, right});
        }
        inLine = true;
        lines.back().bottom = y;
        lines.back().right = std::max(lines.back().right, right);
    }
    return lines;
}

} // namespace

using SdlMessageBox = CSdlDisplayTest;

// The box is a dialog of its owner for the manager: transient for it, of the dialog type, and
// with the Motif hints of a window that can be moved and closed only. Its text is in the
// desktop's sans face at 9 points, and a tab goes to the next stop of eight average character
// widths: labels of different widths that end before the same stop put their values at the
// same place, and a label wider than four average characters but narrower than eight puts its
// value where a bare value goes, at the first stop.
TEST_P(SdlMessageBox, IsADialogOfItsOwnerAndLinesTabbedValuesUp) {
    LogFont face;
    face.height = -12; // 9 points at 96 pixels per inch
    face.faceName = "sans-serif";
    const auto font = CFont::create(face);
    ASSERT_NE(font, nullptr);
    const int average = font->metrics().aveCharWidth;
    std::string shortLabel;
    for (const char* label : {"lines:", "quads:", "best:", "record:", "result:"}) {
        const int width = font->extent(label).cx;
        if (width > 4 * average && width < 8 * average) {
            shortLabel = label;
            break;
        }
    }
    ASSERT_FALSE(shortLabel.empty()) << "no label between four and eight average characters wide";

    const WindowHandle owner = makeWindow("owner", WS_OVERLAPPEDWINDOW, 200, 150, 300, 300);
    ASSERT_NE(owner, nullptr);
    const unsigned long ownerWindow = xWindow("owner");
    system->setTimer(owner, GameTimer, 50, nullptr);

    int ticks = 0;
    std::string properties;
    std::optional<CPicture> picture;
    onMessage = [&](WindowHandle, std::uint32_t message, WParam wParam, LParam) -> std::optional<LResult> {
        if (message != WM_TIMER || wParam != GameTimer) {
            return std::nullopt;
        }
        ++ticks;
        if (ticks == TicksBeforeClosing) {
            const unsigned long box = findWindowByTitle(BoxCaption);
            properties =
                runCommand("xprop -id " + std::to_string(box) +
                           " WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS");
            picture = windowPicture(box);
            runCommand("xdotool key Return");
        }
        if (ticks == TicksBeforeGivingUp) {
            system->postQuitMessage(1);
        }
        return 0;
    };
    system->messageBox(owner, "     lines:\t8 / 8\n     quads:\t8 / 8\n\t8 / 8\n" + shortLabel + "\t8 / 8",
                       BoxCaption, MB_OK);
    ASSERT_LT(ticks, TicksBeforeGivingUp) << "the box did not close on Return";

    char ownerId[32];
    std::snprintf(ownerId, sizeof ownerId, "0x%lx", ownerWindow);
    EXPECT_NE(properties.find(std::string("WM_TRANSIENT_FOR(WINDOW): window id # ") + ownerId),
              std::string::npos)
        << properties;
    EXPECT_NE(properties.find("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG\n"), std::string::npos)
        << properties;
    // Motif hints: functions and decorations given; move and close; border, title and menu.
    EXPECT_NE(properties.find("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a, 0x0, 0x0\n"),
              std::string::npos)
        << properties;
    if (withManager()) {
        // Openbox keeps its buttons whatever the Motif hints say, and it still minimises a
        // dialog; a fixed-size window it does not maximise.
        EXPECT_NE(properties.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << properties;
        EXPECT_EQ(properties.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << properties;
    }

    ASSERT_TRUE(picture) << "the box could not be read";
    const std::vector<CInkLine> lines = inkLines(*picture);
    ASSERT_EQ(lines.size(), 4u);
    // Lines one font height apart (both start with an ascender), each value ending in the same column.
    EXPECT_EQ(lines[1].top - lines[0].top, font->metrics().height);
    EXPECT_EQ(lines[0].right, lines[1].right);
    // The bare value sits at the first stop, and so does the one after the short label; the
    // others at the stop after their labels.
    const int stop = 8 * average;
    const int labelled = (font->extent("     quads:").cx / stop + 1) * stop;
    EXPECT_EQ(lines[1].right - lines[2].right, labelled - stop);
    EXPECT_EQ(lines[3].right, lines[2].right);
}

TEST_P(SdlMessageBox, ShowsOverItsOwnerKeepsTimersRunningAndClosesOnReturn) {
    const WindowHandle owner = makeWindow("owner", WS_OVERLAPPEDWINDOW, 200, 150, 300, 300);
    ASSERT_NE(owner, nullptr);
    const auto ownerGeometry = settledGeometry(xWindow("owner"));
    ASSERT_TRUE(ownerGeometry);
    system->setTimer(owner, GameTimer, 50, nullptr);
    system->setTimer(owner, PollTimer, 40, countPoll);
    polls = 0;

    int ticks = 0;
    bool boxOpen = false;
    std::optional<CXGeometry> boxGeometry;
    std::vector<std::uint32_t> boxPixels;
    onMessage = [&](WindowHandle, std::uint32_t message, WParam wParam, LParam) -> std::optional<LResult> {
        if (message != WM_TIMER || wParam != GameTimer) {
            return std::nullopt;
        }
        ++ticks;
        if (boxOpen && ticks == TicksBeforeClosing) {
            boxGeometry = windowGeometry(findWindowByTitle(BoxCaption));
            if (boxGeometry) {
                boxPixels =
                    screenPixels(boxGeometry->x, boxGeometry->y, boxGeometry->width, boxGeometry->height);
            }
            runCommand("xdotool key Return");
        }
        if (ticks == TicksBeforeGivingUp) {
            system->postQuitMessage(1); // never hang the test
        }
        return 0;
    };

    boxOpen = true;
    seen.clear();
    EXPECT_EQ(system->messageBox(owner, "LINES\t12\nQUADS\t3", BoxCaption, MB_OK), IDOK);
    boxOpen = false;

    EXPECT_LT(ticks, TicksBeforeGivingUp) << "the box did not close on Return";
    EXPECT_GE(ticks, TicksBeforeClosing);
    EXPECT_GE(polls, TicksBeforeClosing - 1) << "callback timers go on while the box is open";
    EXPECT_EQ(findWindowByTitle(BoxCaption), 0u);

    ASSERT_TRUE(boxGeometry) << "the box was not on the screen";
    // Centred over the owner (both have the same frame).
    const int ownerCentreX = ownerGeometry->x + ownerGeometry->width / 2;
    const int ownerCentreY = ownerGeometry->y + ownerGeometry->height / 2;
    const int boxCentreX = boxGeometry->x + boxGeometry->width / 2;
    const int boxCentreY = boxGeometry->y + boxGeometry->height / 2;
    EXPECT_NEAR(boxCentreX, ownerCentreX, 1);
    EXPECT_NEAR(boxCentreY, ownerCentreY, 1);
    // It shows dark text and its button.
    const auto count = [&](std::uint32_t colour) {
        return std::count(boxPixels.begin(), boxPixels.end(), colour);
    };
    EXPECT_GT(count(0x000000), 20);
    EXPECT_GT(count(ButtonOutline), 2 * 75);
}

TEST_P(SdlMessageBox, OwnerInputIsDroppedAndItsCloseWaitsWhileTheBoxIsOpen) {
    const WindowHandle owner = makeWindow("owner", WS_OVERLAPPEDWINDOW, 200, 150, 300, 300);
    ASSERT_NE(owner, nullptr);
    system->setTimer(owner, GameTimer, 50, nullptr);
    int ticks = 0;
    onMessage = [&](WindowHandle, std::uint32_t message, WParam wParam, LParam) -> std::optional<LResult> {
        if (message != WM_TIMER || wParam != GameTimer) {
            return std::nullopt;
        }
        ++ticks;
        if (ticks == 3) {
            // Input meant for the owner while the box is up.
            system->postMessage(owner, WM_LBUTTONDOWN, MK_LBUTTON, makeLParam(5, 5));
            system->postMessage(owner, WM_CLOSE, 0, 0);
        }
        if (ticks == 6) {
            runCommand("xdotool key Escape");
        }
        if (ticks == TicksBeforeGivingUp) {
            system->postQuitMessage(1);
        }
        return 0;
    };
    seen.clear();
    system->messageBox(owner, "text", BoxCaption, MB_OK);
    EXPECT_LT(ticks, TicksBeforeGivingUp) << "the box did not close on Escape";
    EXPECT_TRUE(messagesOf(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(messagesOf(WM_CLOSE).empty()) << "not while the box is open";
    runFor(100);
    EXPECT_EQ(messagesOf(WM_CLOSE).size(), 1u) << "but once it has closed";
    EXPECT_TRUE(messagesOf(WM_LBUTTONDOWN).empty());
}

// Closing a box must not race a request naming its window: SDL's own wait sends a wake-up
// event to its newest window (the box) for each event it takes in while it sleeps, over a
// second connection, and the server could see the box destroyed first and fail the send.
// The window system's sleep sends nothing to any window while the box is open and as it
// closes; a message posted from another thread still wakes it at once.
TEST_P(SdlMessageBox, SendsNoEventToAnyWindowWhileOpenOrClosing) {
    const WindowHandle owner = makeWindow("owner", WS_OVERLAPPEDWINDOW, 200, 150, 300, 300);
    ASSERT_NE(owner, nullptr);
    system->setTimer(owner, GameTimer, 50, nullptr);
    int ticks = 0;
    onMessage = [&](WindowHandle, std::uint32_t message, WParam wParam, LParam) -> std::optional<LResult> {
        if (message != WM_TIMER || wParam != GameTimer) {
            return std::nullopt;
        }
        ++ticks;
        if (ticks == 4) {
            runCommand("xdotool mousemove --window " + std::to_string(findWindowByTitle(BoxCaption)) +
                       " 5 5 key shift");
        }
        if (ticks == 8) {
            runCommand("xdotool key Return");
        }
        if (ticks == TicksBeforeGivingUp) {
            system->postQuitMessage(1);
        }
        return 0;
    };
    resetEventsSentToWindows();
    system->messageBox(owner, "text", BoxCaption, MB_OK);
    EXPECT_LT(ticks, TicksBeforeGivingUp) << "the box did not close on Return";
    runFor(200);
    EXPECT_EQ(eventsSentToWindows(), 0);

    // The only timer left is due long after the message is posted.
    system->killTimer(owner, GameTimer);
    system->setTimer(owner, GameTimer, 5000, nullptr);
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        system->postMessage(owner, WM_USER + 7, 0, 0);
    });
    platform::Message got;
    const auto start = std::chrono::steady_clock::now();
    while (system->getMessage(got) && got.message != WM_USER + 7) {
        system->dispatchMessage(got);
    }
    poster.join();
    EXPECT_EQ(got.message, WM_USER + 7u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4))
        << "the posted message did not wake the sleep";
}

INSTANTIATE_TEST_SUITE_P(, SdlMessageBox, ::testing::Bool(), managerName);
