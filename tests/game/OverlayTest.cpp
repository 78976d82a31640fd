/*
 * Checks the debug overlay in three parts: the status text that logs keys, the nine information
 * lines, and the pixels both of them draw. A window with settable metrics and a headless window
 * system that records message boxes take the place of real ones. Each logged event rewrites the
 * status text left by the one before, so the order of calls decides the expected strings. The
 * information lines are tested from fixed facts and also as the overlay gathers them when
 * constructed. Drawing tests repeat the expected text calls on a second canvas and compare the two
 * pictures.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "diag/DebugOverlay.h"
#include "diag/ProgramVersion.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "platform/window/WindowStyles.h"
#include "shell/AppWindow.h"
#include "tests/game/RenderTestSupport.h"

namespace {

using platform::BackgroundMode;
using platform::rgb;
using render_test::CCanvas;
using render_test::samePixels;

// A window whose metrics the test chooses; it is never created.
class CMetricsWindow : public CAppWindow {
public:
    CMetricsWindow() : CAppWindow(nullptr) {}
    platform::Size getClientSize() override { return client; }
    std::int32_t getCaptionHeight() override { return caption; }
    std::int32_t getFrameWidth() override { return frame; }
    std::int32_t getTaskbarHeight() override { return taskbar; }

    // Tests change these before they construct the overlay, because it reads them while building
    // its information lines.
    platform::Size client{250, 500};
    std::int32_t caption = 19;
    std::int32_t frame = 4;
    std::int32_t taskbar = 30;
};

class OverlayTest : public ::testing::Test {
protected:
    // The order of these members matters: the scope is built on ws, so ws has to be constructed
    // before it and destroyed after it.
    platform::headless::CHeadlessWindowSystem ws;
    platform::CWindowSystemScope scope{ws};
    CMetricsWindow window;
};

// Key log.

TEST_F(OverlayTest, NewOverlayStartsWithBothDisplaysOff) {
    const CDebugOverlay overlay(&window, 9);
    EXPECT_EQ(overlay.statusText, "debug mode on");
    EXPECT_EQ(overlay.eventCount, 0);
    EXPECT_FALSE(overlay.showStatus);
    EXPECT_FALSE(overlay.showInfo);
    EXPECT_EQ(overlay.app, &window);
    EXPECT_EQ(overlay.pointSize, 9);
}

// Each event cuts off the key part, keeps at most ten characters from index 5 and puts the event
// count modulo 10 in front of them. The first key therefore turns "debug mode on" into "0 mode
// on", and by the fourth the trail is full and the start text begins to lose its end.
TEST_F(OverlayTest, KeyPressesPushEventDigitsInFrontOfTheTrail) {
    CDebugOverlay overlay(&window, 9);
    struct CStep {
        std::uint32_t key;
        std::uint32_t modifier;
        const char* status;
    };
    const CStep steps[] = {
        {65, 0, "res: 0 mode on key: 41 ( 0 )"},     {37, 0, "res: 10 mode on key: 25 ( 0 )"},
        {38, 16, "res: 210 mode on key: 26 ( 10 )"}, {40, 0, "res: 3210 mode o key: 28 ( 0 )"},
        {40, 0, "res: 43210 mode  key: 28 ( 0 )"},   {40, 0, "res: 543210 mode key: 28 ( 0 )"},
        {40, 0, "res: 6543210 mod key: 28 ( 0 )"},   {40, 0, "res: 76543210 mo key: 28 ( 0 )"},
        {40, 0, "res: 876543210 m key: 28 ( 0 )"},   {40, 0, "res: 9876543210  key: 28 ( 0 )"},
        {40, 0, "res: 09876543210 key: 28 ( 0 )"},
    };
    // One overlay takes all the steps, as each expected text builds on the previous one.
    for (const CStep& step : steps) {
        overlay.logKey(step.key, step.modifier);
        EXPECT_EQ(overlay.statusText, step.status);
    }
    // The count goes on past the digits: the eleventh event shows 0 again while the count is 11.
    EXPECT_EQ(overlay.eventCount, 11);

    // A mouse-gesture move drops the key part and keeps the last eleven digits.
    overlay.noteEvent();
    // The twelfth event has digit 1. It goes in front of the first ten characters of 09876543210,
    // so the final 0 falls off.
    EXPECT_EQ(overlay.statusText, "res: 10987654321");
    EXPECT_EQ(overlay.eventCount, 12);
}

TEST_F(OverlayTest, KeyCodesAndModifiersAreLowercaseHexadecimal) {
    CDebugOverlay overlay(&window, 9);
    // The modifier is printed in hexadecimal too, so 17 shows as 11.
    overlay.logKey(0xBE, 17);
    EXPECT_EQ(overlay.statusText, "res: 0 mode on key: be ( 11 )");
    overlay.logKey(0, 0);
    EXPECT_EQ(overlay.statusText, "res: 10 mode on key: 0 ( 0 )");
    // The largest 32-bit code must print as eight digits, with neither a sign nor a cut.
    overlay.logKey(0xFFFFFFFF, 0x10);
    EXPECT_EQ(overlay.statusText, "res: 210 mode on key: ffffffff ( 10 )");
}

// The cut goes by position and not by meaning. Index 5 of the size line is the space after the
// first comma, and ten characters from there are " 500 ( 102", which breaks 1024 in two.
TEST_F(OverlayTest, NextKeyAfterTheSizeLineKeepsTenBytesFromItsSixth) {
    CDebugOverlay overlay(&window, 9);
    overlay.statusText = "250 , 500 ( 1024 , 768 )[ 9pt ]";
    overlay.logKey(65, 0);
    EXPECT_EQ(overlay.statusText, "res: 0 500 ( 102 key: 41 ( 0 )");
}

// With five characters or fewer, nothing is left from index 5 on. In the second text the key part
// is removed first, which leaves "ab", so its length before the cut does not help.
TEST_F(OverlayTest, ShortStatusTextKeepsNothingBehindTheDigit) {
    CDebugOverlay overlay(&window, 9);
    overlay.statusText = "abcde";
    overlay.noteEvent();
    EXPECT_EQ(overlay.statusText, "res: 0");
    overlay.statusText = "ab key: 1";
    overlay.noteEvent();
    EXPECT_EQ(overlay.statusText, "res: 1");
}

// Information lines.

CSystemFacts sampleFacts() {
    CSystemFacts facts;
    facts.memory.totalPhysical = 8589934592ull; // 8 GiB: more than 32 bits hold
    facts.memory.availablePhysical = 3000000000ull;
    facts.screenWidth = 1024;
    facts.screenHeight = 768;
    facts.bitsPerPixel = 24;
    facts.clientWidth = 250;
    facts.clientHeight = 500;
    facts.captionHeight = 19;
    facts.frameWidth = 4;
    // Negative on purpose: the line has to print the sign.
    facts.taskbarHeight = -30;
    facts.processor = {4, platform::ProcessorAmdX8664};
    facts.os.platformId = platform::PlatformNt;
    facts.os.majorVersion = 5;
    facts.os.minorVersion = 1;
    facts.os.buildNumber = 2600;
    facts.programVersion = "Varnel Kodrax Win32(Native) 1.0.6";
    return facts;
}

TEST(OverlayInfoLinesTest, NineLinesInTheirFormats) {
    const InfoLines lines = infoLinesOf(sampleFacts());
    // Used memory is the total less the available part: 8589934592 - 3000000000 = 5589934592,
    // which also needs more than 32 bits. The position of a line matters, since other tests here
    // read the system line at index 7 and the program line at index 8.
    const InfoLines expected = {
        "Sys Used Mem = 5589934592 / 8589934592",
        "Sys Free Mem = 3000000000 / 8589934592",
        "Screen Size = 1024 , 768",
        "Screen Depth = 24",
        "Client Size = 250 , 500",
        "Caption / Border / TaskBar = 19 / 4 / -30",
        "CPU Num / Type = 4 / 8664",
        "OS / Ver / Build = WinNT / 5.1 / 2600",
        "Prog Ver = Varnel Kodrax Win32(Native) 1.0.6",
    };
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(lines[k], expected[k]) << "line " << k;
    }
}

TEST(OverlayInfoLinesTest, OsLineByPlatform) {
    struct CCase {
        std::uint32_t platformId;
        std::uint32_t major;
        std::uint32_t minor;
        std::uint32_t build;
        const char* line;
    };
    // In the Win9x case the build number is split into its two 16-bit halves: 0x040A is 1034 and
    // 0x08AE is 2222. The Win3.1 case has the same value and prints it whole, as 67766446. The
    // last case has an id outside the known platforms and the largest unsigned values, which must
    // not turn negative.
    const CCase cases[] = {
        {platform::PlatformWindows, 4, 10, 0x040A08AE, "OS / Ver / Build = Win9x / 4.10 / 1034.2222"},
        {platform::PlatformNt, 5, 1, 2600, "OS / Ver / Build = WinNT / 5.1 / 2600"},
        {platform::PlatformWin32s, 3, 11, 0x040A08AE, "OS / Ver / Build = Win3.1 / 3.11 / 67766446"},
        {platform::PlatformPosix, 6, 1, 0, "OS / Ver / Build = UNKNOWN / 6.1 / 0"},
        {3, 4294967295u, 0, 4294967295u, "OS / Ver / Build = UNKNOWN / 4294967295.0 / 4294967295"},
    };
    for (const CCase& c : cases) {
        CSystemFacts facts = sampleFacts();
        facts.os.platformId = c.platformId;
        facts.os.majorVersion = c.major;
        facts.os.minorVersion = c.minor;
        facts.os.buildNumber = c.build;
        EXPECT_EQ(infoLinesOf(facts)[7], c.line);
    }
}

TEST_F(OverlayTest, FailedVersionQueryShowsTheErrBoxAndStillBuildsTheOsLine) {
    CSystemFacts facts = sampleFacts();
    facts.os = platform::COsVersion{};
    facts.osVersionKnown = false;
    // The constructor itself shows the box, and it goes on afterwards: the system line is built
    // from the zero version and the program line follows as usual.
    const CDebugOverlay overlay(&window, 9, facts);
    ASSERT_EQ(ws.messageBoxes().size(), 1u);
    EXPECT_EQ(ws.messageBoxes()[0].text, "err");
    EXPECT_EQ(ws.messageBoxes()[0].caption, "err");
    EXPECT_EQ(ws.messageBoxes()[0].owner, nullptr);
    EXPECT_EQ(ws.messageBoxes()[0].flags, platform::MB_OK);
    EXPECT_EQ(overlay.infoLines[7], "OS / Ver / Build = UNKNOWN / 0.0 / 0");
    EXPECT_EQ(overlay.infoLines[8], "Prog Ver = Varnel Kodrax Win32(Native) 1.0.6");
}

TEST_F(OverlayTest, GatheredLinesDescribeThisSystemAndTheWindow) {
    // Has to come before the overlay is constructed, since the program line takes the version text
    // at that moment.
    setProgramVersion("Varnel Kodrax Win32(Native) 1.0.6");
    window.client = {260, 520};
    window.caption = 23;
    window.frame = 5;
    window.taskbar = 40;
    const CDebugOverlay overlay(&window, 9);
    EXPECT_TRUE(ws.messageBoxes().empty()) << "this system tells its version";
    EXPECT_EQ(overlay.infoLines[2], "Screen Size = 1024 , 768");
    EXPECT_EQ(overlay.infoLines[4], "Client Size = 260 , 520");
    EXPECT_EQ(overlay.infoLines[5], "Caption / Border / TaskBar = 23 / 5 / 40");
    // Windows reports its NT family; a POSIX system is none of the Windows families.
#if defined(_WIN32)
    const std::string family = "WinNT";
#else
    const std::string family = "UNKNOWN";
#endif
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The numbers after the family depend on the machine that runs the test and are left open.
    EXPECT_EQ(overlay.infoLines[7].rfind("OS / Ver / Build = " + family + " / ", 0), 0u)
        << overlay.infoLines[7];
    EXPECT_EQ(overlay.infoLines[8], "Prog Ver = Varnel Kodrax Win32(Native) 1.0.6");

    // Used plus free is the total.
    std::uint64_t used = 0, total = 0, available = 0, total2 = 0;
    char slash = 0;
    std::istringstream usedLine(overlay.infoLines[0].substr(std::string("Sys Used Mem = ").size()));
    usedLine >> used >> slash >> total;
    std::istringstream freeLine(overlay.infoLines[1].substr(std::string("Sys Free Mem = ").size()));
    freeLine >> available >> slash >> total2;
    // Without this, numbers that failed to parse would all be 0 and satisfy the two checks below.
    EXPECT_GT(total, 0u);
    EXPECT_EQ(total, total2);
    EXPECT_EQ(used + available, total);

    // A later version text does not change lines already built.
    setProgramVersion("other");
    EXPECT_EQ(overlay.infoLines[8], "Prog Ver = Varnel Kodrax Win32(Native) 1.0.6");
    // Shows that the new text was taken, so the unchanged line above is not due to a setter that
    // did nothing.
    EXPECT_EQ(programVersion(), "other");
}

// Drawing.

class OverlayDrawTest : public OverlayTest {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp and keeps the test body from running, so nothing is
        // drawn with a missing font.
        ASSERT_NE(font, nullptr);
        prepare(actual);
        prepare(expected);
    }
    // Gives both canvases the same font, background mode and colour, so a difference in pixels can
    // come only from what was drawn and where.
    void prepare(CCanvas& canvas) {
        canvas.dc.selectFont(font.get());
        canvas.dc.setBackgroundMode(BackgroundMode::Transparent);
        canvas.dc.setTextColour(rgb(112, 112, 112));
    }

    // Declared before the canvases that have it selected, so it is destroyed after them.
    std::unique_ptr<platform::CFont> font = render_test::hudFont(-12);
    CCanvas actual{250, 500};
    CCanvas expected{250, 500};
};

TEST_F(OverlayDrawTest, StatusLineStandsOnTheBottomEdge) {
    // The two sizes lie on either side of a limit: above 14 points the text is drawn a second
    // time, one pixel to the right, which thickens it.
    for (const std::int32_t points : {14, 15}) {
        SCOPED_TRACE(points);
        // New canvases for each size, or the second pass would draw over the first.
        CCanvas actualCanvas(250, 500), expectedCanvas(250, 500);
        prepare(actualCanvas);
        prepare(expectedCanvas);
        CDebugOverlay overlay(&window, points);
        overlay.showStatus = true;
        overlay.logKey(65, 0);
        overlay.drawStatusLine(&actualCanvas.dc);

        const int y = 500 - font->extent(overlay.statusText).cy;
        expectedCanvas.dc.textOut(2, y, overlay.statusText);
        if (points > 14) {
            expectedCanvas.dc.textOut(3, y, overlay.statusText);
        }
        EXPECT_TRUE(samePixels(actualCanvas.surface, expectedCanvas.surface));
    }
}

TEST_F(OverlayDrawTest, HiddenStatusLineDrawsNothing) {
    CDebugOverlay overlay(&window, 20);
    // showStatus is still off, and drawStatusLine checks it itself.
    overlay.drawStatusLine(&actual.dc);
    EXPECT_TRUE(samePixels(actual.surface, expected.surface));
}

TEST_F(OverlayDrawTest, InfoLinesStepByTheirHeightLessTwo) {
    CDebugOverlay overlay(&window, 15, sampleFacts());
    // showInfo is not switched on here, yet the lines are expected: drawInfoLines does not check
    // it, so the caller has to.
    overlay.drawInfoLines(&actual.dc);
    const int step = font->metrics().height - 2;
    for (int k = 0; k < 9; ++k) {
        // The first line stands two steps down, less 2. With a font height of 15 the step is 13,
        // and the lines begin at 24, 37, 50 and so on.
        const int y = step * (k + 2) - 2;
        expected.dc.textOut(2, y, overlay.infoLines[static_cast<std::size_t>(k)]);
        expected.dc.textOut(3, y, overlay.infoLines[static_cast<std::size_t>(k)]);
    }
    EXPECT_TRUE(samePixels(actual.surface, expected.surface));
}

} // namespace
