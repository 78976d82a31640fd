/*
 * Parses the rhythm once into steps that hold tone names rather than pitches, then lays them end
 * to end along the progression. Each step is cut where the chord changes, and each piece takes its
 * pitches from the chord under it. The chord spans must be in time order and follow one another
 * without gaps, because the cutting loop walks them forward once per step.
 */
#include "tools/bgm/ChordPattern.h"

#include "tools/bgm/Notation.h"
#include "tools/bgm/NoteText.h"
#include "tools/bgm/Timing.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace bgm {

namespace {

// One step of the rhythm, times from the rhythm's start.
struct CStep {
    char tone = 'r';
    int octave = 0; // -1 for '_'
    bool accent = false;
    int startTick = 0;
    int lengthTicks = 0;
};

// lengthTicks is both the running start of the next step and the result, so bar lines are checked
// against it as it grows.
std::vector<CStep> parseSteps(std::string_view pattern, int& lengthTicks) {
    std::vector<CStep> steps;
    lengthTicks = 0;
    for (std::string_view word : splitWords(pattern)) {
        if (checkBarLine(word, lengthTicks)) {
            continue;
        }
        const std::string_view whole = word;
        CStep step;
        // The accent must come before the octave mark: ">_1q" is read, while "_>1q" fails because
        // '>' is no tone.
        if (word.front() == '>') {
            step.accent = true;
            word.remove_prefix(1);
        }
        if (!word.empty() && word.front() == '_') {
            step.octave = -1;
            word.remove_prefix(1);
        }
        const std::string_view tones = "135789cr";
        if (word.empty() || tones.find(word.front()) == std::string_view::npos) {
            throw std::invalid_argument("expected a chord tone in \"" + std::string(whole) + "\"");
        }
        step.tone = word.front();
        word.remove_prefix(1);
        step.startTick = lengthTicks;
        step.lengthTicks = parseDuration(word);
        lengthTicks += step.lengthTicks;
        steps.push_back(step);
    }
    // Refusing an empty rhythm here also keeps renderChordPattern from taking a remainder by zero.
    if (lengthTicks == 0 || lengthTicks % TicksPerBar != 0) {
        throw std::invalid_argument("a chord rhythm must fill whole bars: \"" + std::string(pattern) + "\"");
    }
    return steps;
}

// Lowest pitch at or above low with the given pitch class.
int placeAbove(int pitchClass, int low) {
    // C++ remainders take the sign of the dividend, hence the added 12: class 0 above 53 gives -53
    // % 12 = -5, then 7, so 60.
    return low + ((pitchClass - low) % 12 + 12) % 12;
}

std::vector<int> pitchesOf(const CStep& step, const CChord& chord, int low) {
    const int root = placeAbove(chord.root, low) + 12 * step.octave;
    const auto& tones = chord.intervals;
    switch (step.tone) {
    case '1':
        return {root};
    case '3':
        return {root + tones.at(1)};
    case '5':
        return {root + tones.at(2)};
    case '7':
        return {root + (tones.size() > 3 ? tones[3] : 12)};
    case '8':
        return {root + 12};
    case '9':
        return {root + 14};
    case 'c': {
        std::vector<int> pitches;
        for (int interval : tones) {
            // Each tone is folded into the octave on its own, which can invert the chord: C major
            // from 53 gives 60, 64 and 55, sorted to 55, 60, 64.
            pitches.push_back(placeAbove((chord.root + interval) % 12, low) + 12 * step.octave);
        }
        std::sort(pitches.begin(), pitches.end());
        // unique drops only neighbouring equals, so it relies on the sort.
        pitches.erase(std::unique(pitches.begin(), pitches.end()), pitches.end());
        return pitches;
    }
    default:
        return {};
    }
}

} // namespace

std::vector<CNote> renderChordPattern(std::string_view pattern, const std::vector<CChordSpan>& progression,
                                      int low, int velocity) {
    int rhythmLength = 0;
    const std::vector<CStep> steps = parseSteps(pattern, rhythmLength);
    const int total = progression.empty() ? 0 : progression.back().endTick;
    // An empty progression has total 0, which passes and yields no notes.
    if (total % rhythmLength != 0) {
        throw std::invalid_argument("a chord rhythm of " + std::to_string(rhythmLength / TicksPerBar) +
                                    " bars does not divide " + std::to_string(total / TicksPerBar) +
                                    " bars: \"" + std::string(pattern) + "\"");
    }
    std::vector<CNote> notes;
    for (int offset = 0; offset < total; offset += rhythmLength) {
        for (const CStep& step : steps) {
            const int stepVelocity = std::clamp(velocity + (step.accent ? Accent : 0), 1, 127);
            int start = offset + step.startTick;
            const int end = start + step.lengthTicks;
            for (const CChordSpan& span : progression) {
                if (start >= end) {
                    break;
                }
                if (span.endTick <= start || step.tone == 'r') {
                    continue;
                }
                const int pieceEnd = std::min(end, span.endTick);
                for (int pitch : pitchesOf(step, span.chord, low)) {
                    notes.push_back({pitch, start, pieceEnd - start, stepVelocity});
                }
                // The rest of the step continues on the next chord: a whole-bar step over two
                // chords becomes two half-bar notes.
                start = pieceEnd;
            }
        }
    }
    return notes;
}

} // namespace bgm
