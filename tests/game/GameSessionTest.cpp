// Whole games on the virtual clock: the title, play, pause, a setting, the end of a game with
// its greying and result box, and the return to the title.
#include <algorithm>
#include <functional>

#include "diag/DebugOverlay.h"
#include "tests/support/HeadlessGame.h"

using namespace platform;

namespace {
// Rows of the well (0 top .. 19 bottom) whose solid cells have all turned grey.
int greyRowsFromBottom(const std::function<std::uint32_t(int, int)>& cell) {
    int count = 0;
    for (int row = 19; row >= 0; --row) {
        bool anySolid = false;
        bool allGrey = true;
        for (int col = 0; col < 10; ++col) {
            const std::uint32_t v = cell(col, row);
            if ((v & CellSolid) != 0) {
                anySolid = true;
                allGrey = allGrey && (v & CellColourMask) == CellGreyColour;
            }
        }
        if (!anySolid || !allGrey) {
            break;
        }
        ++count;
    }
    return count;
}

// Fills the bottom four rows except the rightmost column with locked cells.
void fillBottomRowsButLastColumn(CPlayField& field) {
    for (int row = 18; row <= 21; ++row) {
        for (int col = 1; col <= 9; ++col) {
            field.grid[row][col] = CellSolid | 2;
        }
    }
}
} // namespace

class GameSessionTest : public CGameTest {};

TEST_F(GameSessionTest, ScriptedSessionFromTitleThroughPlayToResultAndBack) {
    start();
    EXPECT_EQ(game->gameState, GameState::Title);
    EXPECT_EQ(ws.windowText(handle()), "Varnel Kodrax");
    EXPECT_EQ(gameTimer(), 500U); // running from the window's creation, doing nothing

    // A key with Shift or Control starts nothing; the same key alone starts a game.
    press(VK_SPACE, VK_SHIFT);
    press(VK_SPACE, VK_CONTROL);
    EXPECT_EQ(game->gameState, GameState::Title);
    press(VK_SPACE);
    ASSERT_EQ(game->gameState, GameState::Playing);
    EXPECT_EQ(game->lineCount, 0);
    EXPECT_EQ(gameTimer(), 500U);
    EXPECT_EQ(game->playField.piece, 6);
    EXPECT_EQ(game->playField.x, 4);

    // Moves, slides and rotations reach the playfield.
    press(VK_LEFT);
    EXPECT_EQ(game->playField.x, 3);
    press('4'); // the digit row moves too
    EXPECT_EQ(game->playField.x, 2);
    press(VK_RIGHT);
    EXPECT_EQ(game->playField.x, 3);
    press('A');
    EXPECT_EQ(game->playField.x, 1);
    press(VK_RIGHT, VK_SHIFT); // slide right
    EXPECT_EQ(game->playField.x, 7);
    press('Z');
    EXPECT_EQ(game->playField.rotation, 3);
    press('X');
    press('X');
    EXPECT_EQ(game->playField.rotation, 1);
    press(VK_DOWN);
    EXPECT_EQ(game->playField.y, 2);

    // Gravity: one row every third 500 ms tick.
    const std::int32_t y = game->playField.y;
    waitOneTick();
    waitOneTick();
    EXPECT_EQ(game->playField.y, y);
    waitOneTick();
    EXPECT_EQ(game->playField.y, y + 1);

    // A four-row clear: the vertical I slid to the right wall into a well full but for that column.
    press('S');
    fillBottomRowsButLastColumn(game->playField);
    press(VK_UP);
    EXPECT_EQ(game->lineCount, 4);
    EXPECT_EQ(game->quadCount, 1);
    EXPECT_EQ(game->bestLines, 4);
    EXPECT_EQ(game->bestQuads, 1);
    for (int col = 0; col < 10; ++col) {
        EXPECT_EQ(cell(col, 19) & CellSolid, 0U) << "column " << col;
    }

    // Pause and resume: the title changes, the timer stops and comes back, the music plays on.
    const std::size_t musicBefore = musicCalls.size();
    press(VK_ESCAPE);
    EXPECT_EQ(game->gameState, GameState::Paused);
    EXPECT_EQ(ws.windowText(handle()), "Pause");
    EXPECT_EQ(gameTimer(), 0U);
    const std::int32_t x = game->playField.x;
    press(VK_LEFT);
    EXPECT_EQ(game->playField.x, x);
    press(VK_ESCAPE);
    EXPECT_EQ(game->gameState, GameState::Playing);
    EXPECT_EQ(ws.windowText(handle()), "Varnel Kodrax");
    EXPECT_EQ(gameTimer(), 500U);
    EXPECT_EQ(musicCalls.size(), musicBefore);

    // A display setting cycled with its key is saved at once.
    press('T');
    EXPECT_EQ(game->nextMode, 1);
    EXPECT_EQ(readFile("hi-score.dat"), savedKeys(4, 1, 0, 0, 1));

    // The end of the game.
    dropUntilGameOver();
    EXPECT_EQ(musicCalls.back(), "stop");
    EXPECT_EQ(gameTimer(), 500U);
    const std::uint32_t overAt = ws.now();

    std::uint32_t boxAt = 0;
    std::string titleDuringBox;
    std::uint32_t timerDuringBox = 1;
    ws.setMessageBoxScript([&](headless::CHeadlessWindowSystem& system, const headless::CMessageBoxRecord&) {
        boxAt = system.now();
        titleDuringBox = system.windowText(handle());
        timerDuringBox = gameTimer();
    });

    waitOneTick(); // the GameOver tick saves and starts the greying
    EXPECT_EQ(game->gameState, GameState::Greying);
    EXPECT_EQ(gameTimer(), 150U);
    EXPECT_EQ(readFile("hi-score.dat"), savedKeys(4, 1, 0, 0, 1));

    // Five ticks of stillness, then one row per tick from the bottom up.
    auto visible = [this](int col, int row) { return cell(col, row); };
    for (int t = 1; t <= 25; ++t) {
        waitOneTick();
        ASSERT_EQ(game->gameState, GameState::Greying) << "tick " << t;
        EXPECT_EQ(greyRowsFromBottom(visible), std::max(0, t - 5)) << "tick " << t;
    }
    waitOneTick();
    EXPECT_EQ(game->gameState, GameState::Result);
    EXPECT_EQ(gameTimer(), 750U);
    ASSERT_TRUE(ws.messageBoxes().empty());

    waitOneTick();
    ASSERT_EQ(ws.messageBoxes().size(), 1U);
    EXPECT_EQ(ws.messageBoxes()[0].caption, "Finish");
    EXPECT_EQ(ws.messageBoxes()[0].text, "Game Result -          \n\n     lines:\t4 / 4\n     quads:\t1 / 1");
    EXPECT_EQ(boxAt - overAt, 500U + 26 * 150U + 750U);
    EXPECT_EQ(titleDuringBox, "Game Finish");
    EXPECT_EQ(timerDuringBox, 0U);

    // Back on the title: empty well, counters 0, best values kept, the timer stopped.
    EXPECT_EQ(game->gameState, GameState::Title);
    EXPECT_EQ(ws.windowText(handle()), "Varnel Kodrax");
    EXPECT_TRUE(wellEmpty());
    EXPECT_EQ(game->lineCount, 0);
    EXPECT_EQ(game->quadCount, 0);
    EXPECT_EQ(game->bestLines, 4);
    EXPECT_EQ(game->bestQuads, 1);
    EXPECT_EQ(gameTimer(), 0U);
    EXPECT_EQ(greyStep, 26);

    // The next game starts from a key as before.
    press('T');
    EXPECT_EQ(game->gameState, GameState::Playing);
    EXPECT_EQ(game->nextMode, 1); // a setting key on the title only starts the game
}

TEST_F(GameSessionTest, ResultBoxClearsTheInputState) {
    start();
    startPlaying();
    dropUntilGameOver();
    game->pressPoint = {5, 6};
    game->lastPoint = {7, 8};
    game->dragging = true;
    game->gestureUsed = true;
    game->dragAccX = 3;
    game->dragAccY = 4;
    game->joyButtons = 1;
    game->joyX = 2;
    game->joyY = 3;
    game->joyRepeatX = 4;
    game->joyRepeatY = 5;
    game->gameState = GameState::Result;
    game->onTimer(app());
    EXPECT_EQ(game->pressPoint, (Point{0, 0}));
    EXPECT_EQ(game->lastPoint, (Point{0, 0}));
    EXPECT_FALSE(game->dragging);
    EXPECT_FALSE(game->gestureUsed);
    EXPECT_EQ(game->dragAccX + game->dragAccY, 0);
    EXPECT_EQ(game->joyButtons + game->joyX + game->joyY + game->joyRepeatX + game->joyRepeatY, 0U);
}

TEST_F(GameSessionTest, ResultTextIsBuiltByteForByte) {
    EXPECT_EQ(CGameMain::resultText(12, 30, 0, 2),
              "Game Result -          \n\n     lines:\t12 / 30\n     quads:\t0 / 2");
    EXPECT_EQ(CGameMain::resultText(-1, 1000000, 7, 7),
              "Game Result -          \n\n     lines:\t-1 / 1000000\n     quads:\t7 / 7");
}

TEST_F(GameSessionTest, EveryKeyInPlayClearsTheDropGuardAndRedraws) {
    start();
    startPlaying();
    game->playField.dropGuard = true;
    ws.clearCalls();
    keyDown('B'); // bound to nothing
    EXPECT_FALSE(game->playField.dropGuard);
    EXPECT_FALSE(ws.callTexts({"copyToWindow"}).empty());

    // Releasing a key clears it in every state, also on the title.
    game->gameState = GameState::Title;
    game->playField.dropGuard = true;
    ws.sendKey(handle(), 'B', false);
    EXPECT_FALSE(game->playField.dropGuard);
}

TEST_F(GameSessionTest, DisplaySettingKeysCycleAndSaveEachTime) {
    start();
    startPlaying();
    press('T');
    EXPECT_EQ(readFile("hi-score.dat"), savedKeys(0, 0, 0, 0, 1));
    press('T');
    EXPECT_EQ(readFile("hi-score.dat"), savedKeys(0, 0, 0, 0, 2));
    press('T');
    EXPECT_EQ(game->nextMode, 0);
    press('E');
    press(VK_DELETE);
    EXPECT_EQ(game->cellStyle, 2);
    press('R');
    EXPECT_EQ(readFile("hi-score.dat"), savedKeys(0, 0, 2, 1, 0));

    // A value from outside the cycle stays as it is and is written back.
    game->shadowMode = 7;
    press('R');
    EXPECT_EQ(game->shadowMode, 7);
    EXPECT_EQ(readFile("hi-score.dat"), savedKeys(0, 0, 2, 7, 0));
}

TEST_F(GameSessionTest, AlwaysActiveKeysWorkInEveryState) {
    start();
    startPlaying();
    press(VK_ESCAPE);
    ASSERT_EQ(game->gameState, GameState::Paused);

    // Tab cycles the frame and goes no further.
    press(VK_TAB);
    EXPECT_EQ(app()->getFrameStyle(), 1);
    EXPECT_EQ(game->gameState, GameState::Paused);

    // The key log: the key that switches it on is not logged, the next ones are.
    press('P', VK_SHIFT);
    ASSERT_TRUE(game->overlay->showStatus);
    EXPECT_EQ(game->overlay->statusText, "debug mode on");
    press('A');
    EXPECT_EQ(game->overlay->statusText, "res: 0 mode on key: 41 ( 0 )");
    press(VK_LEFT);
    EXPECT_EQ(game->overlay->statusText, "res: 10 mode on key: 25 ( 0 )");
    press(VK_UP, VK_SHIFT);
    EXPECT_EQ(game->overlay->statusText, "res: 210 mode on key: 26 ( 10 )");
    press(VK_DOWN);
    EXPECT_EQ(game->overlay->statusText, "res: 3210 mode o key: 28 ( 0 )");
    press('3', VK_SHIFT);
    EXPECT_TRUE(game->overlay->showInfo);
    press('P', VK_CONTROL); // logged, then hidden
    EXPECT_FALSE(game->overlay->showStatus);
    EXPECT_EQ(game->overlay->statusText, "res: 543210 mode key: 50 ( 11 )");
    EXPECT_EQ(game->gameState, GameState::Paused);

    // Quitting closes the window from any state; shut-down saves.
    press('Q', VK_SHIFT);
    EXPECT_FALSE(ws.isWindow(handle()));
    EXPECT_TRUE(ws.quitPosted());
    EXPECT_EQ(readFile("hi-score.dat").substr(0, 9), "hi-lines=");
}

TEST_F(GameSessionTest, NothingHappensOnKeysWhileTheGameIsEnding) {
    start();
    startPlaying();
    dropUntilGameOver();
    for (GameState state : {GameState::GameOver, GameState::Greying, GameState::Result}) {
        game->gameState = state;
        const std::int32_t x = game->playField.x;
        press(VK_ESCAPE);
        press(VK_LEFT);
        press('T');
        EXPECT_EQ(game->gameState, state);
        EXPECT_EQ(game->playField.x, x);
        EXPECT_EQ(game->nextMode, 0);
    }
}
