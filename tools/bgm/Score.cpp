#include "tools/bgm/Score.h"

#include <initializer_list>

// "Kodrax Morning": the game's background music. F major, 132 beats a minute,
// 4/4, 48 bars (about 87 seconds):
//
//   Intro   4 bars  marimba figure, keys, drums; the bass joins in bar 3
//   A       8 bars  the tune on the square lead
//   B       8 bars  a higher, longer-breathed answer; strings come in
//   A'      8 bars  the tune again, closing on the tonic
//   Bridge  8 bars  D minor colours, half-time drums, the marimba sings
//   A''     8 bars  the tune with strings and a brighter figure
//   Outro   4 bars  a short tag; everything lets go on the last bar
//
// The last bar releases its notes half a beat before the end, so the restart
// from the top falls on the next downbeat.

namespace bgm {

namespace {

// General MIDI percussion keys.
constexpr int Kick = 36;
constexpr int Snare = 38;
constexpr int ClosedHat = 42;
constexpr int OpenHat = 46;
constexpr int Crash = 49;
constexpr int MidTom = 47;
constexpr int HighTom = 50;

std::string bars(std::initializer_list<std::string_view> lines) {
    std::string joined;
    for (std::string_view line : lines) {
        if (!joined.empty()) {
            joined += " | ";
        }
        joined += line;
    }
    return joined;
}

// The tune, in two halves of four bars; the second half either turns
// towards the dominant (to go on) or comes home.
const std::string tuneStart = bars({
    "C5e F5e A5q G5e F5e C6q",
    "A5q. G5e E5q C5q",
    "D5e F5e Bb5q A5e Bb5e D6q",
    "C6h rq G5e A5e",
});
const std::string tuneStartLifted = bars({
    "C5e F5e A5q G5e F5e C6q",
    "A5q. G5e E5q C5q",
    "D5e F5e Bb5q A5e Bb5e D6q",
    "C6q. D6e C6q G5e A5e",
});
const std::string tuneOpen = bars({
    "Bb5q A5e F5e D5q C5e D5e",
    "F5q D5e F5e Bb5q. A5e",
    "G5q Bb5e A5e G5e F5e D5q",
    "E5h G5e A5e Bb5e C6e",
});
const std::string tuneHome = bars({
    "Bb5q A5e F5e D5q C5e D5e",
    "F5q D5e F5e Bb5q. A5e",
    "G5e A5e Bb5e D6e C6q Bb5e G5e",
    "A5q. G5e F5h",
});

const std::string answer = bars({
    ">D6q. C6e Bb5q F5q",
    "E5q G5q C6q. D6e",
    ">E6h C6q A5q",
    "D6q. A5e F5q A5q",
    ">Bb5q. A5e G5q D6q",
    "C6q. Bb5e A5q E5q",
    "F5e G5e A5e Bb5e D6q C6q",
    "F5h E5q rq",
});

const std::string bridgeSong = bars({
    ">A5q. F5e D5q F5q",
    "F5q. D5e Bb4h",
    ">G5q. Bb5e Eb6q D6e C6e",
    "C6h G5q E5q",
    ">F5q. E5e D5q A5q",
    "Bb5q. A5e F5q D5q",
    "G5e A5e Bb5e C6e D6q Bb5q",
    "C6q Bb5q G5q E5q",
});

const std::string tag = bars({
    "D6q. C6e Bb5q G5q",
    "E5q G5q Bb5q C6q",
    "A5q. G5e F5q C5q",
    "F5h.+e re",
});

// Chord rhythms.
const std::string figure = "1e 5e 8e 5e 3e 5e 8e 5e";
const std::string brightFigure = bars({"1e 5e 8e 5e 9e 5e 8e 5e", figure});
const std::string walk = bars({"1q. 1e 5e 1e 8e 5e", "1q. 1e 5e 8e 3e 5e"});
const std::string offbeats = "re ce rq re ce rq";
const std::string letGo = "h.+e re"; // the last bar: held, released before the end

CScore compose() {
    CScore score;
    score.title = "Varnel Kodrax: Kodrax Morning";
    score.beatsPerMinute = 132;
    score.keySignature = -1; // F major

    score.lead = {.name = "Lead",
                  .channel = 0,
                  .program = 80,
                  .volume = 100,
                  .pan = 64,
                  .reverb = 40,
                  .gatePercent = 88,
                  .velocity = 86};
    score.marimba = {.name = "Marimba",
                     .channel = 1,
                     .program = 12,
                     .volume = 112,
                     .pan = 48,
                     .reverb = 50,
                     .gatePercent = 90,
                     .velocity = 110};
    score.arp = {.name = "Marimba figure",
                 .channel = 1,
                 .program = 12,
                 .volume = 112,
                 .pan = 48,
                 .reverb = 50,
                 .gatePercent = 90,
                 .velocity = 66,
                 .low = 62};
    score.keys = {.name = "Keys",
                  .channel = 2,
                  .program = 4,
                  .volume = 84,
                  .pan = 82,
                  .reverb = 40,
                  .gatePercent = 80,
                  .velocity = 72,
                  .low = 53};
    score.strings = {.name = "Strings",
                     .channel = 3,
                     .program = 48,
                     .volume = 40,
                     .pan = 70,
                     .reverb = 64,
                     .gatePercent = 98,
                     .velocity = 64,
                     .low = 57};
    score.bass = {.name = "Bass",
                  .channel = 4,
                  .program = 33,
                  .volume = 96,
                  .pan = 64,
                  .reverb = 8,
                  .gatePercent = 85,
                  .velocity = 96,
                  .low = 33};
    score.drums = {.name = "Drums",
                   .channel = 9,
                   .program = 0,
                   .volume = 90,
                   .pan = 64,
                   .reverb = 30,
                   .gatePercent = 50,
                   .velocity = 0};

    score.drumBars = {
        {"tick", {{Kick, "X.......X......."}, {ClosedHat, "x.o.x.o.x.o.x.o."}}},
        {"groove",
         {{Kick, "X.....x.X......."},
          {Snare, "....X.......X..."},
          {ClosedHat, "X.o.x.o.X.o.x..."},
          {OpenHat, "..............o."}}},
        {"crash",
         {{Kick, "X.....x.X......."},
          {Snare, "....X.......X..."},
          {ClosedHat, "..o.x.o.X.o.x..."},
          {OpenHat, "..............o."},
          {Crash, "x..............."}}},
        {"fill",
         {{Kick, "X.....x.X......."},
          {Snare, "....X.....o.Xo.."},
          {ClosedHat, "X.o.x.o.X.o....."},
          {HighTom, "..............x."},
          {MidTom, "...............x"}}},
        {"half", {{Kick, "X.........x....."}, {Snare, "........X......."}, {ClosedHat, "x.o.x.o.x.o.x.o."}}},
        {"halfcrash",
         {{Kick, "X.........x....."},
          {Snare, "........X......."},
          {ClosedHat, "..o.x.o.x.o.x.o."},
          {Crash, "o..............."}}},
        {"end", {{Kick, "X..............."}}},
    };

    score.sections = {
        {.name = "Intro",
         .chords = "F | Dm7 | Bbmaj7 | Csus4 C",
         .arp = figure,
         .keys = "ch ch",
         .bass = bars({"rw", "rw", "1q. 1e 5q 1q", "1q. 1e 5q 8q"}),
         .drums = "tick tick groove fill"},
        {.name = "A",
         .chords = "F | Am7 | Bb | C | Dm7 | Bb | Gm7 | C7",
         .lead = tuneStart + " | " + tuneOpen,
         .arp = figure,
         .keys = offbeats,
         .bass = walk,
         .drums = "crash groove*6 fill"},
        {.name = "B",
         .chords = "Bb | C | Am7 | Dm | Gm7 | Am7 | Bb | Csus4 C",
         .lead = answer,
         .arp = "1q 5q 3q 5q",
         .keys = "cq. ce rq cq",
         .strings = "cw",
         .bass = bars({"1q. 5e 8q 5q", "1q. 5e 8e 5e 3e 5e"}),
         .drums = "crash groove*6 fill"},
        {.name = "A'",
         .chords = "F | Am7 | Bb | C | Dm7 | Bb | Gm7 C7 | F",
         .lead = tuneStart + " | " + tuneHome,
         .arp = figure,
         .keys = offbeats,
         .bass = walk,
         .drums = "crash groove*6 fill"},
        {.name = "Bridge",
         .chords = "Dm | Bb | Eb | C | Dm | Bb | Gm7 | C7",
         .marimba = bridgeSong,
         .keys = "ch ch",
         .strings = "cw",
         .bass = bars({"1h. 5q", "1q. 1e 5q 3q"}),
         .drums = "halfcrash half*6 fill"},
        {.name = "A''",
         .chords = "F | Am7 | Bb | C | Dm7 | Bb | Gm7 C7 | F",
         .lead = tuneStartLifted + " | " + tuneHome,
         .arp = brightFigure,
         .keys = offbeats,
         .strings = "cw",
         .bass = walk,
         .drums = "crash groove*6 fill"},
        {.name = "Outro",
         .chords = "Gm7 | C7 | F | F",
         .lead = tag,
         .arp = bars({figure, figure, figure, "1" + letGo}),
         .keys = bars({offbeats, offbeats, offbeats, "c" + letGo}),
         .bass = bars({walk, "1q. 1e 5e 1e 8e 5e", "1" + letGo}),
         .drums = "crash groove groove end"},
    };
    return score;
}

} // namespace

const CScore& bgmScore() {
    static const CScore score = compose();
    return score;
}

} // namespace bgm
