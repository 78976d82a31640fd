/*
 * Splits a chord symbol into a root and a suffix looked up in a fixed table, and lays parsed
 * chords out in time. Chords collect in a bar until a '|' or the end of the text closes it, which
 * turns them into equal, gapless spans.
 */
#include "tools/bgm/ChordSymbol.h"

#include "tools/bgm/Notation.h"
#include "tools/bgm/Timing.h"

#include <stdexcept>
#include <string>

namespace bgm {

namespace {

struct CQuality {
    std::string_view suffix;
    std::vector<int> intervals;
};

const std::vector<CQuality>& qualities() {
    static const std::vector<CQuality> table = {
        {"", {0, 4, 7}},       {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}},  {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},   {"7sus4", {0, 5, 7, 10}}, {"add9", {0, 4, 7, 14}},
    };
    return table;
}

} // namespace

CChord parseChordSymbol(std::string_view symbol) {
    std::string_view rest = symbol;
    CChord chord;
    chord.root = readPitchClass(rest);
    for (const CQuality& quality : qualities()) {
        // The whole remainder must match, so "maj7" is not taken for "m" and table order does not
        // matter.
        if (rest == quality.suffix) {
            chord.intervals = quality.intervals;
            return chord;
        }
    }
    throw std::invalid_argument("unknown chord: \"" + std::string(symbol) + "\"");
}

std::vector<CChordSpan> parseProgression(std::string_view text) {
    std::vector<CChordSpan> spans;
    std::vector<CChord> bar;
    int barStart = 0;
    auto closeBar = [&] {
        // Also guards the division below against a count of zero.
        if (bar.empty()) {
            throw std::invalid_argument("a bar without a chord in \"" + std::string(text) + "\"");
        }
        const int count = static_cast<int>(bar.size());
        // Only an even split keeps the spans in whole ticks and ends the last one exactly on the
        // bar line.
        if (TicksPerBar % count != 0) {
            throw std::invalid_argument("a bar cannot be shared by " + std::to_string(count) + " chords");
        }
        const int each = TicksPerBar / count;
        for (int i = 0; i < count; ++i) {
            spans.push_back(
                {barStart + i * each, barStart + (i + 1) * each, bar[static_cast<std::size_t>(i)]});
        }
        bar.clear();
        barStart += TicksPerBar;
    };
    for (std::string_view word : splitWords(text)) {
        if (word == "|") {
            closeBar();
        } else {
            bar.push_back(parseChordSymbol(word));
        }
    }
    // No '|' follows the last bar, so it is closed here; empty text or a trailing '|' therefore
    // throws.
    closeBar();
    return spans;
}

} // namespace bgm
