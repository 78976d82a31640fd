/*
 * Turns a written line into notes by walking its words with one running length, which is the next
 * note's start and finally the phrase's length. Bar lines add no time; they only check that
 * running length.
 */
#include "tools/bgm/NoteText.h"

#include "tools/bgm/Notation.h"
#include "tools/bgm/Timing.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace bgm {

bool checkBarLine(std::string_view word, int tick) {
    if (word != "|") {
        return false;
    }
    // Tick 0 passes, so a line may open with a bar line.
    if (tick % TicksPerBar != 0) {
        throw std::invalid_argument("bar " + std::to_string(tick / TicksPerBar + 1) + " is " +
                                    std::to_string(tick % TicksPerBar) + " ticks long, not a full bar");
    }
    return true;
}

CPhrase parseNoteText(std::string_view text, int velocity) {
    CPhrase phrase;
    for (std::string_view word : splitWords(text)) {
        if (checkBarLine(word, phrase.lengthTicks)) {
            continue;
        }
        const std::string_view whole = word;
        int noteVelocity = velocity;
        if (word.front() == '>') {
            noteVelocity += Accent;
            word.remove_prefix(1);
        }
        bool rest = false;
        int pitch = 0;
        if (!word.empty() && word.front() == 'r') {
            rest = true;
            word.remove_prefix(1);
        } else {
            pitch = readPitch(word);
        }
        int length = 0;
        try {
            length = parseDuration(word);
        } catch (const std::invalid_argument& error) {
            // parseDuration sees only what follows the pitch or 'r', so the full word is added to
            // its message.
            throw std::invalid_argument(std::string(error.what()) + " in \"" + std::string(whole) + "\"");
        }
        if (!rest) {
            // Clamping keeps an accent in range: 120 + 14 = 134 becomes 127.
            phrase.notes.push_back({pitch, phrase.lengthTicks, length, std::clamp(noteVelocity, 1, 127)});
        }
        // Rests advance the time too, though they add no note.
        phrase.lengthTicks += length;
    }
    return phrase;
}

} // namespace bgm
