#pragma once

#include <string_view>
#include <vector>

namespace bgm {

// A chord as its root and its tones above the root, lowest first.
struct CChord {
    int root = 0;               // pitch class, C = 0
    std::vector<int> intervals; // semitones above the root; the first is 0

    bool operator==(const CChord&) const = default;
};

// One chord sounding from startTick up to endTick.
struct CChordSpan {
    int startTick = 0;
    int endTick = 0;
    CChord chord;
};

// A chord symbol: a root ("F", "Bb", "C#") and a quality: "" (major), "m",
// "7", "m7", "maj7", "sus2", "sus4", "7sus4" or "add9".
CChord parseChordSymbol(std::string_view symbol);

// A progression written as bars between '|': "F | Am7 | Gm7 C7". The chords
// of one bar share it equally. Times from the progression's start.
std::vector<CChordSpan> parseProgression(std::string_view text);

} // namespace bgm
