#pragma once

#include "tools/bgm/Note.h"

#include <string_view>
#include <vector>

namespace bgm {

// A written line of single notes, times from its own start.
struct CPhrase {
    std::vector<CNote> notes;
    int lengthTicks = 0;
};

// How much an accent ('>') adds to a note's velocity.
inline constexpr int Accent = 14;

// Reads a melody line: words such as "C5e", "Bb4q.", "F5h+e", "re" (a rest),
// each a pitch (see readPitch) or 'r' followed by a length (see
// parseDuration); a leading '>' accents the note. A '|' is a bar line: the
// line must have filled whole bars there, which catches miscounted bars.
// Every note gets the given velocity, plus Accent when accented.
CPhrase parseNoteText(std::string_view text, int velocity);

// True when the word is a bar line; for a bar line at tick, throws unless
// tick falls on a bar boundary.
bool checkBarLine(std::string_view word, int tick);

} // namespace bgm
