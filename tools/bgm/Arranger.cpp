/*
 * Turns a parsed score into MIDI tracks: a conductor track with tempo, metre and key, then one
 * track per entry of the part table. Sections are laid end to end, and each one's chord
 * progression sets its length in ticks. A part's text is rendered with times relative to its
 * section, checked against that length where the text carries its own, and shifted to the
 * section's start as the notes are added.
 */
#include "tools/bgm/Arranger.h"

#include "tools/bgm/ChordPattern.h"
#include "tools/bgm/ChordSymbol.h"
#include "tools/bgm/DrumGrid.h"
#include "tools/bgm/NoteText.h"
#include "tools/bgm/Timing.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bgm {

namespace {

// Selects the renderer: a melody spells out its own notes, a chord rhythm takes its harmony from
// the section's progression, and drums draw on the score's bar definitions.
enum class Writing { Melody, ChordRhythm, Drums };

// Where a part's settings and its lines in each section live in the score.
struct CPartSource {
    const CPart CScore::*part;
    const std::string CSection::*text;
    Writing writing;
};

// The order here is the order of the tracks: entry i fills track i + 1, behind the conductor.
constexpr CPartSource Parts[] = {
    {&CScore::lead, &CSection::lead, Writing::Melody},
    {&CScore::marimba, &CSection::marimba, Writing::Melody},
    {&CScore::arp, &CSection::arp, Writing::ChordRhythm},
    {&CScore::keys, &CSection::keys, Writing::ChordRhythm},
    {&CScore::strings, &CSection::strings, Writing::ChordRhythm},
    {&CScore::bass, &CSection::bass, Writing::ChordRhythm},
    {&CScore::drums, &CSection::drums, Writing::Drums},
};

// MIDI controllers set up at the start of every part's track.
constexpr int Volume = 7;
constexpr int Pan = 10;
constexpr int Reverb = 91;
constexpr int Chorus = 93;

[[noreturn]] void misfit(const CPart& part, const CSection& section, int ticks, int length) {
    throw std::invalid_argument(std::string(part.name) + " in section " + section.name + " lasts " +
                                std::to_string(ticks) + " ticks, the section " + std::to_string(length));
}

// The notes of one part through one section, times from the section's start.
std::vector<CNote> sectionNotes(const CScore& score, const CPartSource& source, const CSection& section,
                                const std::vector<CChordSpan>& progression, int length) {
    const CPart& part = score.*source.part;
    const std::string& text = section.*source.text;
    switch (source.writing) {
    case Writing::Melody: {
        CPhrase phrase = parseNoteText(text, part.velocity);
        if (phrase.lengthTicks != length) {
            misfit(part, section, phrase.lengthTicks, length);
        }
        // A member of a local is not moved implicitly on return, so without the move the notes
        // would be copied.
        return std::move(phrase.notes);
    }
    case Writing::ChordRhythm:
        try {
            return renderChordPattern(text, progression, part.low, part.velocity);
        } catch (const std::invalid_argument& error) {
            // Rethrown with the part and section in front, since the renderer is given neither
            // name.
            throw std::invalid_argument(std::string(part.name) + " in section " + section.name + ": " +
                                        error.what());
        }
    case Writing::Drums: {
        // Drums count in whole bars, so they only fit a section whose length is a multiple of
        // TicksPerBar.
        const int ticks = drumBarCount(text) * TicksPerBar;
        if (ticks != length) {
            misfit(part, section, ticks, length);
        }
        return renderDrumBars(text, score.drumBars);
    }
    }
    return {};
}

CMidiTrack conductorTrack(const CScore& score) {
    CMidiTrack track(score.title);
    // Microseconds per quarter note: 120 beats per minute gives 500000.
    track.addTempo(0, static_cast<int>(std::lround(60'000'000.0 / score.beatsPerMinute)));
    // 4/4, a click every quarter, eight thirty-seconds to a quarter.
    track.addMeta(0, 0x58, {4, 2, 24, 8});
    // The signed count of sharps or flats goes out as a two's complement byte, so -1 (one flat)
    // becomes 0xFF; the 0 after it means major.
    track.addMeta(0, 0x59, {static_cast<std::uint8_t>(static_cast<std::int8_t>(score.keySignature)), 0});
    return track;
}

CMidiTrack startPartTrack(const CPart& part) {
    CMidiTrack track{std::string(part.name)};
    track.addProgramChange(0, part.channel, part.program);
    track.addControlChange(0, part.channel, Volume, part.volume);
    track.addControlChange(0, part.channel, Pan, part.pan);
    track.addControlChange(0, part.channel, Reverb, part.reverb);
    track.addControlChange(0, part.channel, Chorus, 0);
    return track;
}

} // namespace

std::vector<CMidiTrack> arrangeScore(const CScore& score) {
    std::vector<CMidiTrack> tracks = {conductorTrack(score)};
    for (const CPartSource& source : Parts) {
        tracks.push_back(startPartTrack(score.*source.part));
    }
    int sectionStart = 0;
    for (const CSection& section : score.sections) {
        const std::vector<CChordSpan> progression = parseProgression(section.chords);
        const int length = progression.back().endTick;
        for (std::size_t i = 0; i < std::size(Parts); ++i) {
            const CPartSource& source = Parts[i];
            // An empty text rests the part for this section; the start still advances below, so
            // its later notes stay in time.
            if ((section.*source.text).empty()) {
                continue;
            }
            const CPart& part = score.*source.part;
            for (const CNote& note : sectionNotes(score, source, section, progression, length)) {
                // The gate shortens the sound, not the rhythm: 120 ticks at 90 percent sound for
                // 108. A result rounded down to 0 is raised to one tick.
                const int sounding = std::max(1, note.lengthTicks * part.gatePercent / 100);
                tracks[i + 1].addNote(part.channel, note.pitch, note.velocity, sectionStart + note.startTick,
                                      sectionStart + note.startTick + sounding);
            }
        }
        sectionStart += length;
    }
    for (CMidiTrack& track : tracks) {
        // Brings every track to the same end, including the conductor and parts that rest in the
        // last section.
        track.extendTo(sectionStart);
    }
    return tracks;
}

} // namespace bgm
