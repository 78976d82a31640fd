/*
 * Checks the text notations the music is written in, from single notes up to a whole score. Note
 * text, chord symbols, chord patterns and drum bars are each parsed or rendered and compared with
 * notes given as pitch, start tick, length and velocity. The arranger test then joins sections
 * into MIDI tracks. Throughout, a quarter note is 480 ticks and a bar 1920, and text that does not
 * fit is expected to throw std::invalid_argument.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>
#include <vector>

#include "tools/bgm/Arranger.h"
#include "tools/bgm/ChordPattern.h"
#include "tools/bgm/ChordSymbol.h"
#include "tools/bgm/DrumGrid.h"
#include "tools/bgm/NoteText.h"

namespace {

using bgm::CNote;
using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr int Velocity = 80;

TEST(NotationNoteText, ReadsPitchesLengthsRestsAndAccents) {
    struct CCase {
        std::string_view text;
        std::vector<CNote> notes;
        int length;
    };
    // A dot adds half: Bb3e. lasts 240 + 120 = 360 ticks, so F#5s starts at 360. A plus joins
    // lengths: G5h+e lasts 960 + 240 = 1200. The octave belongs to the letter, not the sounding
    // pitch, so Cb4 is 59 and B#3 is 60. Rests add to the length without making a note.
    const CCase cases[] = {
        {"C4q", {{60, 0, 480, Velocity}}, 480},
        {"Bb3e. F#5s", {{58, 0, 360, Velocity}, {78, 360, 120, Velocity}}, 480},
        {"rh >A4h | E5w", {{69, 960, 960, Velocity + bgm::Accent}, {76, 1920, 1920, Velocity}}, 3840},
        {"Cb4h B#3h", {{59, 0, 960, Velocity}, {60, 960, 960, Velocity}}, 1920},
        {"G5h+e rq.", {{79, 0, 1200, Velocity}}, 1920},
    };
    for (const CCase& c : cases) {
        const bgm::CPhrase phrase = bgm::parseNoteText(c.text, Velocity);
        EXPECT_EQ(phrase.notes, c.notes) << c.text;
        EXPECT_EQ(phrase.lengthTicks, c.length) << c.text;
    }
}

TEST(NotationNoteText, RejectsMiscountedBarsAndMalformedWords) {
    // In turn: bars of two beats and one, an unknown letter, an unknown length, no octave, a plus
    // with nothing after it, no length, and a double dot.
    for (std::string_view text : {"C4q D4q | E4q", "H4q", "C4x", "Cq", "C4q+", "C4", "rq.."}) {
        EXPECT_THROW(bgm::parseNoteText(text, Velocity), std::invalid_argument) << text;
    }
}

TEST(NotationChordSymbol, ReadsRootsQualitiesAndBarsOfAProgression) {
    // The root is a pitch class counted from C, so Bb is 10; the tones are semitones above the
    // root.
    EXPECT_EQ(bgm::parseChordSymbol("Bbmaj7"), (bgm::CChord{10, {0, 4, 7, 11}}));
    EXPECT_EQ(bgm::parseChordSymbol("C#m"), (bgm::CChord{1, {0, 3, 7}}));
    EXPECT_EQ(bgm::parseChordSymbol("Csus4"), (bgm::CChord{0, {0, 5, 7}}));
    EXPECT_THROW(bgm::parseChordSymbol("Fdim"), std::invalid_argument);
    EXPECT_THROW(bgm::parseChordSymbol("m7"), std::invalid_argument);

    // Chords share their bar equally: Gm7 and C7 get 960 ticks each, while F alone fills the
    // second bar.
    const auto spans = bgm::parseProgression("Gm7 C7 | F");
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].startTick, 0);
    EXPECT_EQ(spans[0].endTick, 960);
    EXPECT_EQ(spans[1].chord.root, 0);
    EXPECT_EQ(spans[1].startTick, 960);
    EXPECT_EQ(spans[2].startTick, 1920);
    EXPECT_EQ(spans[2].endTick, 3840);
    EXPECT_THROW(bgm::parseProgression("F | | C"), std::invalid_argument);
    EXPECT_THROW(bgm::parseProgression("F G A F G A F"),
                 std::invalid_argument); // 1920 ticks do not split in 7
}

TEST(NotationChordPattern, TakesEachToneFromTheChordSoundingAtItsStep) {
    // F major with the root placed from A1 (33) up: F2 = 41.
    const auto notes =
        bgm::renderChordPattern("1e 3e 5e 7e 8e 9e _1e re", bgm::parseProgression("F"), 33, 90);
    // Plain F has no seventh, so 7 gives the octave, 53, just as 8 does. 9 is 14 semitones above
    // the root, 41 + 14 = 55, and _1 is an octave below it, 41 - 12 = 29.
    std::vector<int> pitches;
    for (const CNote& note : notes) {
        pitches.push_back(note.pitch);
    }
    EXPECT_THAT(pitches, ElementsAre(41, 45, 48, 53, 53, 55, 29));
    // The closing rest makes no note, so the last one belongs to the seventh eighth.
    EXPECT_EQ(notes.back().startTick, 6 * 240);
}

TEST(NotationChordPattern, StrikesAHeldChordAgainWhenTheHarmonyChanges) {
    // Close voicings from C3 (48): Gm7 as D3 F3 G3 Bb3, C7 as C3 E3 G3 Bb3.
    const auto notes = bgm::renderChordPattern("cw", bgm::parseProgression("Gm7 C7 | F"), 48, 70);
    EXPECT_THAT(notes, ElementsAreArray(std::vector<CNote>{
                           {50, 0, 960, 70},
                           {53, 0, 960, 70},
                           {55, 0, 960, 70},
                           {58, 0, 960, 70},
                           {48, 960, 960, 70},
                           {52, 960, 960, 70},
                           {55, 960, 960, 70},
                           {58, 960, 960, 70},
                           {48, 1920, 1920, 70},
                           {53, 1920, 1920, 70},
                           {57, 1920, 1920, 70},
                       }));
}

TEST(NotationChordPattern, RejectsRhythmsThatDoNotFitTheProgression) {
    const auto fourBars = bgm::parseProgression("F | C | Dm | Bb");
    // Half a bar, a tone 2 (refused although 9 is accepted), three bars that do not divide four,
    // and a plus with no note before it.
    for (std::string_view pattern : {"1q 5q", "2w", "1w | 1w | 1w", "1w +q"}) {
        EXPECT_THROW(bgm::renderChordPattern(pattern, fourBars, 40, 90), std::invalid_argument) << pattern;
    }
}

TEST(NotationDrumGrid, PlaysNamedBarsInSequence) {
    // Each character is a sixteenth, 120 ticks, so a bar needs 16 of them. The o at index 8 falls
    // on 8 * 120 = 960.
    const std::vector<bgm::CDrumBar> bars = {
        {"a", {{36, "X.......o......."}}},
        {"b", {{38, "....x..........."}}},
        {"bad", {{42, "x.x"}}},
    };
    EXPECT_EQ(bgm::drumBarCount("a*2 b"), 3);
    // The malformed bar is in the list here too, yet this call succeeds: a bar's grid matters once
    // the sequence names it.
    EXPECT_EQ(bgm::renderDrumBars("a*2 b", bars),
              (std::vector<CNote>{{36, 0, 120, bgm::AccentHit},
                                  {36, 960, 120, bgm::GhostHit},
                                  {36, 1920, 120, bgm::AccentHit},
                                  {36, 2880, 120, bgm::GhostHit},
                                  {38, 3840 + 480, 120, bgm::NormalHit}}));
    EXPECT_THROW(bgm::renderDrumBars("missing", bars), std::invalid_argument);
    EXPECT_THROW(bgm::renderDrumBars("bad", bars), std::invalid_argument);
    EXPECT_THROW(bgm::renderDrumBars("a*0", bars), std::invalid_argument);
}

TEST(NotationArranger, PlacesSectionsOneAfterAnotherAndRejectsPartsThatDoNotFill) {
    bgm::CScore score;
    score.title = "t";
    // A gate of 50 percent halves the sounding time but not the step: F4w is released at 960, and
    // the next section still starts at 1920.
    score.lead = {.name = "Lead", .channel = 0, .program = 80, .gatePercent = 50, .velocity = 90};
    score.sections = {
        {.name = "one", .chords = "F", .lead = "F4w"},
        {.name = "two", .chords = "C | C", .lead = "C5h rh | rw"},
    };
    const auto tracks = bgm::arrangeScore(score);
    ASSERT_EQ(tracks.size(), 8u);                   // the conductor and seven parts
    std::vector<std::pair<int, int>> leadNoteTicks; // note-on and note-off ticks, in the order added
    for (const bgm::CMidiEvent& event : tracks[1].events()) {
        // This mask lets through both 0x80 and 0x90, note-off and note-on, on any channel.
        if ((event.bytes[0] & 0xE0) == 0x80) {
            leadNoteTicks.push_back({event.bytes[0] & 0xF0, event.tick});
        }
    }
    EXPECT_THAT(leadNoteTicks, ElementsAre(std::pair{0x90, 0}, std::pair{0x80, 960}, std::pair{0x90, 1920},
                                           std::pair{0x80, 1920 + 480}));
    // Tracks run to the end of the score even when silent: one bar plus two is 5760 ticks, though
    // the last lead note stops at 2400.
    for (const bgm::CMidiTrack& track : tracks) {
        EXPECT_EQ(track.endTick(), 3 * 1920) << track.name();
    }

    // One bar of lead against two bars of chords.
    score.sections[1].lead = "C5h rh";
    EXPECT_THROW(bgm::arrangeScore(score), std::invalid_argument);
}

} // namespace
