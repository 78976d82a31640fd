#pragma once

namespace bgm {

// One sounding note as written: its notated length, before any articulation.
struct CNote {
    int pitch = 0; // MIDI key number, C4 = 60
    int startTick = 0;
    int lengthTicks = 0;
    int velocity = 0; // 1..127

    bool operator==(const CNote&) const = default;
};

} // namespace bgm
