#pragma once

#include "tools/bgm/Note.h"

#include <string_view>
#include <vector>

namespace bgm {

// One drum of a bar: its General MIDI percussion key and sixteen sixteenths,
// each '.' (silent), 'o' (ghost), 'x' (normal) or 'X' (accented).
struct CDrumLine {
    int key = 0;
    std::string_view steps;
};

// A named one-bar drum pattern.
struct CDrumBar {
    std::string_view name;
    std::vector<CDrumLine> lines;
};

// Velocities of the grid's hit marks.
inline constexpr int GhostHit = 52;
inline constexpr int NormalHit = 80;
inline constexpr int AccentHit = 104;

// Plays bars named in sequence, one after another: "crash groove*6 fill" is
// eight bars. Every hit lasts a sixteenth. Times from the sequence's start.
std::vector<CNote> renderDrumBars(std::string_view sequence, const std::vector<CDrumBar>& bars);

// The number of bars a sequence names.
int drumBarCount(std::string_view sequence);

} // namespace bgm
