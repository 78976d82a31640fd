/*
 * Draws the centred text and the two counter lines into the caller's context, keeping no state
 * between calls. Both drawing functions select the font, draw, then select the previous one again;
 * the text colour and transparent mode stay set afterwards.
 */
#include "game/HudText.h"

#include <charconv>

using platform::BackgroundMode;
using platform::CDrawContext;
using platform::CFont;

namespace {

constexpr std::int32_t CentredRow = 6;
constexpr std::int32_t CounterLeft = 9;
constexpr std::string_view LinesLabel = "LINES";
constexpr std::string_view QuadsLabel = "QUADS";

// ": value / best" in plain decimal, built in place: a frame draws two of these.
class CCounterText {
public:
    CCounterText(std::int32_t value, std::int32_t best) {
        char* at = append(buffer, ": ");
        // The longest result is 2 + 11 + 3 + 11 = 27 characters, so the conversions always fit and
        // their error codes need no check.
        at = std::to_chars(at, buffer + sizeof buffer, value).ptr;
        at = append(at, " / ");
        end = std::to_chars(at, buffer + sizeof buffer, best).ptr;
    }
    // The view points into this object's buffer and has no terminating zero, so it must not
    // outlive the object.
    std::string_view text() const { return {buffer, static_cast<std::size_t>(end - buffer)}; }

private:
    static char* append(char* at, std::string_view part) {
        for (const char c : part) {
            *at++ = c;
        }
        return at;
    }
    // Two signs, two numbers of up to 11 characters and the separators.
    char buffer[32];
    // Points into this object's own buffer; a member-wise copy would still point into the
    // original's.
    char* end;
};

void setHudColours(CDrawContext& dc) {
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColour(HudTextColour);
}

} // namespace

void drawCentredText(CDrawContext& dc, const CFont* font, std::string_view text, std::int32_t clientWidth,
                     std::int32_t cellHeight, bool bold) {
    if (text.empty()) {
        return;
    }
    const CFont* previous = dc.selectFont(font);
    // Measured only after the font is selected, as the extent depends on it.
    const platform::TextExtent size = dc.textExtent(text);
    const std::int32_t x = (clientWidth - size.cx) / 2;
    // With 25-pixel cells and text 15 high, y is 5 + 150 = 155.
    const std::int32_t y = (cellHeight - size.cy) / 2 + CentredRow * cellHeight;
    setHudColours(dc);
    dc.textOut(x, y, text);
    if (bold) {
        dc.textOut(x + 1, y, text);
    }
    dc.selectFont(previous);
}

void drawCounters(CDrawContext& dc, const CFont* font, const CCounters& counters, std::int32_t counterOffsetX,
                  std::int32_t secondLineY, bool bold) {
    const CFont* previous = dc.selectFont(font);
    const CCounterText lines(counters.lineCount, counters.bestLines);
    const CCounterText quads(counters.quadCount, counters.bestQuads);
    setHudColours(dc);
    // The second pass repeats all four texts one pixel to the right.
    const std::int32_t passes = bold ? 2 : 1;
    for (std::int32_t pass = 0; pass < passes; ++pass) {
        dc.textOut(CounterLeft + pass, 0, LinesLabel);
        dc.textOut(CounterLeft + pass, secondLineY, QuadsLabel);
        dc.textOut(counterOffsetX + CounterLeft + pass, 0, lines.text());
        dc.textOut(counterOffsetX + CounterLeft + pass, secondLineY, quads.text());
    }
    dc.selectFont(previous);
}
