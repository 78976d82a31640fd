/*
 * Drives a game from start to result box, with gameState deciding what each timer tick does. While
 * playing, a tick applies gravity; a piece that does not fit makes the playfield call back into
 * onGameOver, which only changes the state and leaves the rest to later ticks. Those save the
 * settings, grey the rows one by one, wait, and show the result before returning to the title. The
 * timer's interval is shared by these phases, so each change of pace sets it before starting the
 * timer.
 */
#include <sstream>

#include "game/GameMain.h"
#include "game/GameTiming.h"
#include "game/GameTitles.h"

std::int32_t greyStep = 0;

namespace {
// The greying: five still ticks, then one row per tick from the bottom (greyRow 0) to the top.
constexpr std::int32_t FirstGreyStep = 5;
constexpr std::int32_t LastGreyStep = 24;

constexpr const char* ResultCaption = "Finish";
} // namespace

void CGameMain::sendCommand(CAppWindow* app, FieldCommand command) {
    const bool ended = playField.command(command);
    if (!ended) {
        playField.applyPending();
    }
    app->redraw();
}

void CGameMain::cycleSetting(std::int32_t& setting) {
    if (setting >= 0 && setting < 2) {
        ++setting;
    } else if (setting == 2) {
        setting = 0;
    }
}

void CGameMain::startGame(CAppWindow* app) {
    gameState = GameState::Playing;
    playField.reset();
    playField.applyPending();
    app->redraw();
    restartMusic(app);
    // The last game's end left the interval at ResultDelay, so it must be set back here.
    app->setTimerInterval(PlayInterval);
    app->startTimer();
}

// The music plays on while the game is paused.
void CGameMain::pauseGame(CAppWindow* app) {
    app->stopTimer();
    gameState = GameState::Paused;
    app->setTitle(PauseTitle);
    app->redraw();
}

void CGameMain::resumeGame(CAppWindow* app) {
    gameState = GameState::Playing;
    app->setTitle(ProgramTitle);
    app->redraw();
    app->setTimerInterval(PlayInterval);
    app->startTimer();
}

void CGameMain::onTimer(CAppWindow* app) {
    switch (gameState) {
    case GameState::Title:
    case GameState::Paused:
        break;
    case GameState::Playing:
        // This call can itself run onGameOver and change gameState; the GameOver case then acts on
        // the next tick.
        if (playField.gravityTick()) {
            app->redraw();
        }
        break;
    case GameState::GameOver:
        app->stopTimer();
        // Runs once per game, because this same tick moves the state on to Greying.
        saveSettings();
        app->redraw();
        greyStep = 0;
        app->setTimerInterval(GreyInterval);
        app->startTimer();
        gameState = GameState::Greying;
        break;
    case GameState::Greying: {
        const std::int32_t s = greyStep;
        // Steps 0 to 4 grey nothing, step 5 greys row 0, step 24 greys row 19, and step 25 moves
        // on to Result.
        if (s >= FirstGreyStep && s <= LastGreyStep) {
            playField.greyRow(s - FirstGreyStep);
        } else if (s > LastGreyStep) {
            app->setTimerInterval(ResultDelay);
            app->startTimer();
            gameState = GameState::Result;
        }
        greyStep = s + 1;
        app->redraw();
        break;
    }
    case GameState::Result:
        showResult(app);
        break;
    }
}

// Called inside command or gravityTick when a new piece does not fit.
void CGameMain::onGameOver() {
    app->stopTimer();
    gameState = GameState::GameOver;
    music->stop();
    app->setTimerInterval(PlayInterval);
    app->startTimer();
    app->redraw();
}

std::string CGameMain::resultText(std::int32_t lines, std::int32_t best, std::int32_t quads,
                                  std::int32_t bestQuadCount) {
    std::ostringstream text;
    text << "Game Result -          \n\n"
         << "     lines:\t" << lines << " / " << best << "\n"
         << "     quads:\t" << quads << " / " << bestQuadCount;
    return text.str();
}

// The best values are already in the file: the GameOver tick saved them.
void CGameMain::showResult(CAppWindow* app) {
    // The state stays Result until the box returns, so a tick arriving meanwhile would open a
    // second box.
    app->stopTimer();
    app->setTitle(ResultTitle);
    // Built before the reset below, which sets the counters back to zero.
    const std::string text = resultText(lineCount, bestLines, quadCount, bestQuads);
    app->setInactiveTranslucency(0);
    app->messageBox(text, ResultCaption);
    app->setInactiveTranslucency(1);
    gameState = GameState::Title;
    playField.reset();
    app->setTitle(ProgramTitle);
    // Drops any drag or joystick repeat left from the finished game, so none carries over to the
    // title.
    clearInputState();
    app->redraw();
}

void CGameMain::clearInputState() {
    pressPoint = {0, 0};
    lastPoint = {0, 0};
    dragging = false;
    gestureUsed = false;
    dragAccX = 0;
    dragAccY = 0;
    joyButtons = 0;
    joyX = 0;
    joyY = 0;
    joyRepeatX = 0;
    joyRepeatY = 0;
}
