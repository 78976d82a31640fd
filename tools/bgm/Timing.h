#pragma once

namespace bgm {

// The score's time grid: ticks per quarter note, and a 4/4 bar.
inline constexpr int TicksPerBeat = 480;
inline constexpr int BeatsPerBar = 4;
inline constexpr int TicksPerBar = TicksPerBeat * BeatsPerBar;

} // namespace bgm
