#pragma once

#include <string_view>
#include <vector>

// The building blocks shared by every notation of the score. All parsers
// throw std::invalid_argument naming the offending text.
namespace bgm {

// A pitch class from a letter A..G and an optional '#' or 'b' right after it,
// read from the front of text, which is advanced past them: "Bb" gives 10.
int readPitchClass(std::string_view& text);

// A full pitch name, "C4" = 60 (middle C), "F#5" = 78, "Bb3" = 58: a pitch
// class and a one-digit octave, read from the front of text and consumed.
int readPitch(std::string_view& text);

// A length that is the whole of text: w (4 beats), h, q, e or s (a sixteenth),
// each optionally dotted (x1.5), joined by '+' to tie them: "h.+e" is 3.5
// beats. In ticks.
int parseDuration(std::string_view text);

// The whitespace-separated words of text.
std::vector<std::string_view> splitWords(std::string_view text);

} // namespace bgm
