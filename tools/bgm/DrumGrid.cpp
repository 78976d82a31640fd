/*
 * Expands a sequence of bar names with repeat counts into notes on a grid of sixteen steps per
 * bar. Each word is split, looked up and played count times, while one running bar start carries
 * over from word to word. Notes come out bar by bar and, within a bar, drum by drum, so they are
 * not in time order.
 */
#include "tools/bgm/DrumGrid.h"

#include "tools/bgm/Notation.h"
#include "tools/bgm/Timing.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <utility>

namespace bgm {

namespace {

constexpr int StepsPerBar = 16;
constexpr int StepTicks = TicksPerBar / StepsPerBar;

// "groove*6" as its name and count; a bare name counts once.
std::pair<std::string_view, int> splitRepeat(std::string_view word) {
    const std::size_t star = word.find('*');
    if (star == std::string_view::npos) {
        return {word, 1};
    }
    int count = 0;
    const std::string_view digits = word.substr(star + 1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    // Requiring the parse to reach the end rejects "groove*6x"; a missing, overflowing, zero or
    // negative count fails as well.
    if (error != std::errc() || end != digits.data() + digits.size() || count < 1) {
        throw std::invalid_argument("bad repeat count in \"" + std::string(word) + "\"");
    }
    return {word.substr(0, star), count};
}

// Returns a reference into bars, which must outlive its use; the first of equal names wins.
const CDrumBar& findBar(std::string_view name, const std::vector<CDrumBar>& bars) {
    for (const CDrumBar& bar : bars) {
        if (bar.name == name) {
            return bar;
        }
    }
    throw std::invalid_argument("no drum bar named \"" + std::string(name) + "\"");
}

int hitVelocity(char mark, const CDrumLine& line) {
    switch (mark) {
    case '.':
        return 0;
    case 'o':
        return GhostHit;
    case 'x':
        return NormalHit;
    case 'X':
        return AccentHit;
    default:
        throw std::invalid_argument("bad drum step '" + std::string(1, mark) + "' in \"" +
                                    std::string(line.steps) + "\"");
    }
}

} // namespace

std::vector<CNote> renderDrumBars(std::string_view sequence, const std::vector<CDrumBar>& bars) {
    std::vector<CNote> notes;
    int barStart = 0;
    for (std::string_view word : splitWords(sequence)) {
        const auto [name, count] = splitRepeat(word);
        const CDrumBar& bar = findBar(name, bars);
        for (int i = 0; i < count; ++i, barStart += TicksPerBar) {
            for (const CDrumLine& line : bar.lines) {
                // Checked before the steps are indexed, and only for bars that are played.
                if (line.steps.size() != StepsPerBar) {
                    throw std::invalid_argument("a drum line needs 16 steps: \"" + std::string(line.steps) +
                                                "\"");
                }
                for (int step = 0; step < StepsPerBar; ++step) {
                    const int velocity = hitVelocity(line.steps[static_cast<std::size_t>(step)], line);
                    if (velocity > 0) {
                        // In the third bar, step 4 starts at 2 * TicksPerBar + 4 * StepTicks, a
                        // quarter into the bar.
                        notes.push_back({line.key, barStart + step * StepTicks, StepTicks, velocity});
                    }
                }
            }
        }
    }
    return notes;
}

int drumBarCount(std::string_view sequence) {
    int count = 0;
    for (std::string_view word : splitWords(sequence)) {
        // The same split as in renderDrumBars keeps the counts in agreement, but names are not
        // looked up, so an unknown one still counts.
        count += splitRepeat(word).second;
    }
    return count;
}

} // namespace bgm
