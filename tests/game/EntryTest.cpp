// The entry function and the message loop, and the game's random numbers.
#include <gmock/gmock.h>

#include "tests/support/HeadlessGame.h"
#include <thread>

#include "game/Entry.h"
#include "game/NoticeBoxes.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/PlayerNotice.h"

using namespace platform;

namespace {
headless::CHeadlessConfig withoutDisplay() {
    headless::CHeadlessConfig config;
    config.windowFailure = "no display";
    return config;
}
} // namespace

class EntryWithoutWindowTest : public CGameTest {
protected:
    EntryWithoutWindowTest() : CGameTest(withoutDisplay()) {}
};

TEST_F(EntryWithoutWindowTest, ReturnsMinusOneWithoutEnteringTheLoopAndTellsThePlayerWhy) {
    CPlayerNoticeCapture notices;
    EXPECT_EQ(gameEntry(nullptr, SW_SHOWNORMAL, ""), -1);
    EXPECT_TRUE(ws.callTexts({"getMessage"}).empty());
    EXPECT_THAT(notices.notices(), ::testing::ElementsAre("cannot create the game window: no display"));
}

class EntryTest : public CGameTest {};

TEST_F(EntryTest, TheLoopEndsWithExitCodeZeroOnceTheWindowIsDestroyed) {
    start();
    press('Q', VK_SHIFT);
    EXPECT_EQ(runMessageLoop(), 0);
}

TEST_F(EntryTest, RandomNumbersStayBelowTheirRange) {
    start();
    for (int n = 0; n < 50; ++n) {
        EXPECT_LT(game->CGameMain::random(7), 7U);
        EXPECT_LT(game->CGameMain::random(256), 256U);
    }
    EXPECT_EQ(game->CGameMain::random(1), 0U);
}

// The notices of a program without a console (Windows): the first of each kind in a message box
// owned by the game window, those told before the window waiting for it, and each one in the
// debug output as well.
TEST_F(EntryTest, NoticeBoxesShowTheFirstOfEachKindOwnedByTheGameWindow) {
    std::vector<std::string> debugLines;
    CDebugSinkScope debug([&](std::string_view line) { debugLines.emplace_back(line); });
    {
        CNoticeBoxes boxes;
        tellPlayer(NoticeKind::ParamFile, "hi-score.dat is larger than 64 KiB");
        EXPECT_TRUE(ws.messageBoxes().empty()) << "no window yet";
        start();
        boxes.setOwner(handle());
        tellPlayer(NoticeKind::Save, "cannot save hi-score.dat: Permission denied");
        tellPlayer(NoticeKind::Save, "cannot save hi-score.dat: No space left on device");
        tellPlayer(NoticeKind::Music, "no music: bgm.mid is missing");
        std::thread([] { tellPlayer(NoticeKind::Window, "told on another thread"); }).join();
    }
    std::vector<std::string> shown;
    for (const headless::CMessageBoxRecord& box : ws.messageBoxes()) {
        shown.push_back(box.text);
        EXPECT_EQ(box.owner, handle()) << box.text;
        EXPECT_EQ(box.caption, "Varnel Kodrax");
        EXPECT_EQ(box.flags, MB_OK | MB_ICONWARNING);
    }
    EXPECT_THAT(shown, ::testing::ElementsAre("hi-score.dat is larger than 64 KiB",
                                              "cannot save hi-score.dat: Permission denied",
                                              "no music: bgm.mid is missing"));
    EXPECT_THAT(debugLines,
                ::testing::Contains("varnel-kodrax: cannot save hi-score.dat: No space left on device\n"));
    EXPECT_THAT(debugLines, ::testing::Contains("varnel-kodrax: told on another thread\n"));
}

// Without a window the notice that says so is shown all the same, with no owner.
TEST_F(EntryWithoutWindowTest, TheNoticeBoxComesWithoutAnOwner) {
    {
        CNoticeBoxes boxes;
        EXPECT_EQ(gameEntry(nullptr, SW_SHOWNORMAL, "", [&](WindowHandle window) { boxes.setOwner(window); }),
                  -1);
    }
    ASSERT_EQ(ws.messageBoxes().size(), 1u);
    EXPECT_EQ(ws.messageBoxes()[0].owner, nullptr);
    EXPECT_EQ(ws.messageBoxes()[0].text, "cannot create the game window: no display");
}
