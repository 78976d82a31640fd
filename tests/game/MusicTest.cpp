// When the game talks to its music device: open at start-up, from the start at each new game
// and at each end of the song, stop when a game is lost, stop and close at shut-down.
#include "platform/os/PlayerNotice.h"
#include "tests/support/HeadlessGame.h"

using namespace platform;

class MusicTest : public CGameTest {
protected:
    void SetUp() override { start(); }
    // A notice as the player posts it, delivered through the window's queue.
    void notice(WParam outcome) {
        ws.postMessage(handle(), MM_MCINOTIFY, outcome, 1);
        ws.pumpMessages();
    }
    using Calls = std::vector<std::string>;
};

TEST_F(MusicTest, OpenedAtStartUpAndRestartedByEachNewGame) {
    EXPECT_EQ(musicCalls, (Calls{"open bgm.mid"}));
    startPlaying();
    EXPECT_EQ(musicCalls, (Calls{"open bgm.mid", "restart"}));
}

TEST_F(MusicTest, PausingLeavesTheMusicAlone) {
    startPlaying();
    press(VK_ESCAPE);
    press(VK_ESCAPE);
    ASSERT_EQ(game->gameState, GameState::Playing);
    EXPECT_EQ(musicCalls, (Calls{"open bgm.mid", "restart"}));
}

TEST_F(MusicTest, OnlyASuccessfulEndOfTheSongRestartsIt) {
    startPlaying();
    for (WParam outcome :
         {MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_ABORTED, MCI_NOTIFY_FAILURE, WParam{0}, WParam{3}}) {
        notice(outcome);
    }
    ws.postMessage(handle(), MM_MCINOTIFY + 1, MCI_NOTIFY_SUCCESSFUL, 1);
    ws.pumpMessages();
    EXPECT_EQ(musicCalls, (Calls{"open bgm.mid", "restart"}));
    notice(MCI_NOTIFY_SUCCESSFUL);
    notice(MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(musicCalls, (Calls{"open bgm.mid", "restart", "restart", "restart"}));
}

TEST_F(MusicTest, LosingAGameStopsItAndTheAbortedNoticeDoesNotRestartIt) {
    startPlaying();
    dropUntilGameOver();
    EXPECT_EQ(musicCalls, (Calls{"open bgm.mid", "restart", "stop"}));
    notice(MCI_NOTIFY_ABORTED);
    ws.runFor(500 + 26 * 150); // through the greying
    EXPECT_EQ(musicCalls.size(), 3U);
    ws.runFor(750); // the result box and back to the title
    ASSERT_EQ(game->gameState, GameState::Title);
    EXPECT_EQ(musicCalls.size(), 3U);
    startPlaying();
    EXPECT_EQ(musicCalls.back(), "restart");
}

// The song can end just as the game is lost: its notice is then already queued behind the stop.
TEST_F(MusicTest, AnEndOfSongNoticeQueuedBeforeTheLossDoesNotRestartIt) {
    startPlaying();
    ws.postMessage(handle(), MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 1);
    dropUntilGameOver();
    ws.pumpMessages();
    EXPECT_EQ(musicCalls, (Calls{"open bgm.mid", "restart", "stop"}));
    game->gameState = GameState::Title;
    notice(MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(musicCalls.size(), 3U);
}

TEST_F(MusicTest, TheSongLoopsWhilePaused) {
    startPlaying();
    press(VK_ESCAPE);
    notice(MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(musicCalls, (Calls{"open bgm.mid", "restart", "restart"}));
}

TEST_F(MusicTest, ShutdownStopsAndClosesIt) {
    startPlaying();
    press('Q', VK_SHIFT);
    EXPECT_EQ(musicCalls, (Calls{"open bgm.mid", "restart", "stop", "close"}));
}

// The real device with a file it cannot play stays silent; the player is told which file and
// why once, at the first play, not at start-up and not at every game.
TEST(MusicMidi, FileThatCannotBePlayedIsToldOnceAtTheFirstPlay) {
    CScratchWorkingDirectory scratch;
    CPlayerNoticeCapture notices;
    CMidiMusic music;
    music.open("bgm.mid");
    EXPECT_TRUE(notices.notices().empty());
    music.restart(nullptr);
    music.stop();
    music.restart(nullptr);
    music.close();
    EXPECT_EQ(notices.notices(),
              std::vector<std::string>{"no music: cannot read bgm.mid: No such file or directory"});
}
