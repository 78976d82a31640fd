#pragma once

#include "tools/bgm/DrumGrid.h"

#include <string>
#include <string_view>
#include <vector>

namespace bgm {

// How one part of the arrangement sounds: its track, channel and mix.
struct CPart {
    std::string_view name; // the track's name
    int channel = 0;       // 0-based; 9 is the General MIDI percussion channel
    int program = 0;       // General MIDI program, 0-based
    int volume = 100;      // controller 7
    int pan = 64;          // controller 10
    int reverb = 40;       // controller 91
    int gatePercent = 90;  // how much of each written length sounds
    int velocity = 90;     // before accents
    int low = 48;          // chord rhythms: where roots and close voicings start
};

// One section of the piece. Every part is written for the whole section or
// left empty to rest through it.
struct CSection {
    std::string name{};
    std::string chords{}; // the progression (parseProgression)
    std::string lead{};   // melody lines (parseNoteText)
    std::string marimba{};
    std::string arp{}; // chord rhythms (renderChordPattern)
    std::string keys{};
    std::string strings{};
    std::string bass{};
    std::string drums{}; // drum bars (renderDrumBars)
};

struct CScore {
    std::string title;
    int beatsPerMinute = 120;
    int keySignature = 0; // sharps when above 0, flats below
    std::vector<CDrumBar> drumBars;
    CPart lead, marimba, arp, keys, strings, bass, drums;
    std::vector<CSection> sections;
};

// The game's background music.
const CScore& bgmScore();

} // namespace bgm
