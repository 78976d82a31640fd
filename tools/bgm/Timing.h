#pragma once

namespace bgm {

// The score's time grid: ticks per quarter note, and a 4/4 bar.
inline constexpr int kTicksPerBeat = 480;
inline constexpr int kBeatsPerBar = 4;
inline constexpr int kTicksPerBar = kTicksPerBeat * kBeatsPerBar;

} // namespace bgm
