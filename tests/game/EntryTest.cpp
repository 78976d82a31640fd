// The entry function and the message loop, and the game's random numbers.
#include <gmock/gmock.h>

#include "GameFixture.h"
#include "game/Entry.h"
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
