#pragma once

#include "tools/bgm/ChordSymbol.h"
#include "tools/bgm/Note.h"

#include <string_view>
#include <vector>

namespace bgm {

// Plays a rhythm over a progression, taking its pitches from the chord that
// sounds at each step. Words are a chord tone and a length (see
// parseDuration), with '|' bar lines checked as in a melody line:
//   1, 3, 5, 7   the chord's first to fourth tone (7 on a triad: the octave)
//   8, 9         the root an octave and a ninth up
//   c            the whole chord, in close position within [low, low + 12)
//   r            a rest
// A '_' before a tone takes it an octave down, a leading '>' accents the step.
// The root sits in [low, low + 12). The rhythm, a whole number of bars,
// repeats until the progression ends; a step that outlasts its chord is
// struck again on the next one.
std::vector<CNote> renderChordPattern(std::string_view pattern, const std::vector<CChordSpan>& progression,
                                      int low, int velocity);

} // namespace bgm
