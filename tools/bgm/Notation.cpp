/*
 * Reads pitches and lengths by consuming text from the front. The pitch readers advance the
 * caller's view, so what remains is the next part of the word, while parseDuration must use up all
 * it is given. splitWords cuts a line into the words these readers work on.
 */
#include "tools/bgm/Notation.h"

#include "tools/bgm/Timing.h"

#include <stdexcept>
#include <string>

namespace bgm {

namespace {

[[noreturn]] void fail(std::string_view what, std::string_view text) {
    throw std::invalid_argument(std::string(what) + ": \"" + std::string(text) + "\"");
}

int baseLength(char letter) {
    switch (letter) {
    case 'w':
        return TicksPerBeat * 4;
    case 'h':
        return TicksPerBeat * 2;
    case 'q':
        return TicksPerBeat;
    case 'e':
        return TicksPerBeat / 2;
    case 's':
        return TicksPerBeat / 4;
    default:
        // Zero is no valid length, so parseDuration takes it as the sign of an unknown letter.
        return 0;
    }
}

} // namespace

int readPitchClass(std::string_view& text) {
    static constexpr int Natural[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    const char letter = text.empty() ? '\0' : text.front();
    if (letter < 'A' || letter > 'G') {
        fail("expected a note letter A..G", text);
    }
    text.remove_prefix(1);
    int pitchClass = Natural[letter - 'A'];
    if (!text.empty() && text.front() == '#') {
        pitchClass += 1;
        text.remove_prefix(1);
    } else if (!text.empty() && text.front() == 'b') {
        // Adding 11 lowers by a semitone without going negative: Bb is 11 + 11 = 22, and 22 % 12 =
        // 10.
        pitchClass += 11;
        text.remove_prefix(1);
    }
    return pitchClass % 12;
}

int readPitch(std::string_view& text) {
    const std::string_view whole = text;
    // Kept because the pitch class alone cannot tell Cb from B.
    const int letter = whole.empty() ? 0 : whole.front();
    const int pitchClass = readPitchClass(text);
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        fail("expected an octave digit in the pitch", whole);
    }
    const int octave = text.front() - '0';
    text.remove_prefix(1);
    // Cb and B# belong to the neighbouring octave of their letter.
    int pitch = (octave + 1) * 12 + pitchClass;
    // Cb4 first comes to 60 + 11 = 71 and drops to 59, the same key as B3; B#4 comes to 60 and
    // rises to 72, which is C5.
    if (letter == 'C' && pitchClass == 11) {
        pitch -= 12;
    } else if (letter == 'B' && pitchClass == 0) {
        pitch += 12;
    }
    return pitch;
}

int parseDuration(std::string_view text) {
    const std::string_view whole = text;
    int total = 0;
    while (true) {
        // A '+' must be followed by another length: for "q+" the text is empty here and fails.
        const int length = text.empty() ? 0 : baseLength(text.front());
        if (length == 0) {
            fail("expected a length w, h, q, e or s", whole);
        }
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '.') {
            total += length + length / 2;
            text.remove_prefix(1);
        } else {
            total += length;
        }
        if (text.empty()) {
            return total;
        }
        // At most one dot is taken per length, so the second dot of "q.." fails here.
        if (text.front() != '+') {
            fail("unexpected text after the length", whole);
        }
        text.remove_prefix(1);
    }
}

std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = text.find_first_not_of(" \t\r\n", at);
        if (at == std::string_view::npos) {
            return words;
        }
        std::size_t end = text.find_first_of(" \t\r\n", at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Words are never empty, which lets callers use front() unchecked; they are views into
        // text, whose characters must outlive them.
        words.push_back(text.substr(at, end - at));
        at = end;
    }
}

} // namespace bgm
