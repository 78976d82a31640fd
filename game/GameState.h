#pragma once

#include <cstdint>

// Where the game stands; held in CGameMain::gameState.
enum class GameState : std::int32_t {
    Title = 0,    // no game running; the title text is shown and ticks do nothing
    Playing = 1,  // a game runs; the 500 ms timer drives gravity
    Paused = 2,   // the timer is stopped; the well is hidden and "PAUSE" shown
    GameOver = 3, // a new piece did not fit; waiting for the next tick
    Greying = 4,  // the well is greyed row by row, one step per 150 ms
    Result = 5,   // waiting 750 ms before the result box
};
