// The modal message box: shown over its owner, drawn, closed by Return, and
// the owner's timers and paints go on while it is open.

#include "SdlFixture.h"

#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"

#include <algorithm>

using namespace platform;

namespace {

constexpr std::uintptr_t gameTimer = 128;
constexpr std::uintptr_t pollTimer = 1;
constexpr const char* boxCaption = "Finish";
constexpr std::uint32_t buttonOutline = 0x0078D7; // the OK button's frame
constexpr int ticksBeforeClosing = 6;
constexpr int ticksBeforeGivingUp = 200;

int polls = 0;
void countPoll(WindowHandle, std::uint32_t, std::uintptr_t, std::uint32_t) { ++polls; }

} // namespace

using SdlMessageBox = CSdlDisplayTest;

TEST_P(SdlMessageBox, ShowsOverItsOwnerKeepsTimersRunningAndClosesOnReturn)
{
    const WindowHandle owner = makeWindow("owner", WS_OVERLAPPEDWINDOW, 200, 150, 300, 300);
    ASSERT_NE(owner, nullptr);
    const auto ownerGeometry = settledGeometry(xWindow("owner"));
    ASSERT_TRUE(ownerGeometry);
    system->setTimer(owner, gameTimer, 50, nullptr);
    system->setTimer(owner, pollTimer, 40, countPoll);
    polls = 0;

    int ticks = 0;
    bool boxOpen = false;
    std::optional<CXGeometry> boxGeometry;
    std::vector<std::uint32_t> boxPixels;
    onMessage = [&](WindowHandle, std::uint32_t message, WParam wParam, LParam) -> std::optional<LResult> {
        if (message != WM_TIMER || wParam != gameTimer) return std::nullopt;
        ++ticks;
        if (boxOpen && ticks == ticksBeforeClosing) {
            boxGeometry = windowGeometry(findWindowByTitle(boxCaption));
            if (boxGeometry) {
                boxPixels = screenPixels(boxGeometry->x, boxGeometry->y, boxGeometry->width, boxGeometry->height);
            }
            runCommand("xdotool key Return");
        }
        if (ticks == ticksBeforeGivingUp) system->postQuitMessage(1); // never hang the test
        return 0;
    };

    boxOpen = true;
    seen.clear();
    EXPECT_EQ(system->messageBox(owner, "LINES\t12\nQUADS\t3", boxCaption, MB_OK), IDOK);
    boxOpen = false;

    EXPECT_LT(ticks, ticksBeforeGivingUp) << "the box did not close on Return";
    EXPECT_GE(ticks, ticksBeforeClosing);
    EXPECT_GE(polls, ticksBeforeClosing - 1) << "callback timers go on while the box is open";
    EXPECT_EQ(findWindowByTitle(boxCaption), 0u);

    ASSERT_TRUE(boxGeometry) << "the box was not on the screen";
    // Centred over the owner (both have the same frame).
    const int ownerCentreX = ownerGeometry->x + ownerGeometry->width / 2;
    const int ownerCentreY = ownerGeometry->y + ownerGeometry->height / 2;
    EXPECT_NEAR(boxGeometry->x + boxGeometry->width / 2, ownerCentreX, 1);
    EXPECT_NEAR(boxGeometry->y + boxGeometry->height / 2, ownerCentreY, 1);
    // It shows dark text and its button.
    const auto count = [&](std::uint32_t colour) { return std::count(boxPixels.begin(), boxPixels.end(), colour); };
    EXPECT_GT(count(0x000000), 20);
    EXPECT_GT(count(buttonOutline), 2 * 75);
}

TEST_P(SdlMessageBox, OwnerInputIsDroppedAndItsCloseWaitsWhileTheBoxIsOpen)
{
    const WindowHandle owner = makeWindow("owner", WS_OVERLAPPEDWINDOW, 200, 150, 300, 300);
    ASSERT_NE(owner, nullptr);
    system->setTimer(owner, gameTimer, 50, nullptr);
    int ticks = 0;
    onMessage = [&](WindowHandle, std::uint32_t message, WParam wParam, LParam) -> std::optional<LResult> {
        if (message != WM_TIMER || wParam != gameTimer) return std::nullopt;
        ++ticks;
        if (ticks == 3) {
            // Input meant for the owner while the box is up.
            system->postMessage(owner, WM_LBUTTONDOWN, MK_LBUTTON, makeLParam(5, 5));
            system->postMessage(owner, WM_CLOSE, 0, 0);
        }
        if (ticks == 6) runCommand("xdotool key Escape");
        if (ticks == ticksBeforeGivingUp) system->postQuitMessage(1);
        return 0;
    };
    seen.clear();
    system->messageBox(owner, "text", boxCaption, MB_OK);
    EXPECT_LT(ticks, ticksBeforeGivingUp) << "the box did not close on Escape";
    EXPECT_TRUE(messagesOf(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(messagesOf(WM_CLOSE).empty()) << "not while the box is open";
    runFor(100);
    EXPECT_EQ(messagesOf(WM_CLOSE).size(), 1u) << "but once it has closed";
    EXPECT_TRUE(messagesOf(WM_LBUTTONDOWN).empty());
}

INSTANTIATE_TEST_SUITE_P(, SdlMessageBox, ::testing::Bool(), managerName);
