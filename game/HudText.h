#pragma once

#include <cstdint>
#include <string_view>

#include "platform/draw/DrawContext.h"
#include "platform/text/Font.h"

// The head-up texts: the title or "PAUSE" across visible row 6 and the two counter lines at the
// top left, in the HUD font, transparent, in one grey.

inline constexpr platform::ColourRef HudTextColour = platform::rgb(112, 112, 112);

inline constexpr std::string_view TitleText = "VARNEL  KODRAX";
inline constexpr std::string_view PauseText = "PAUSE";

// HUD texts are drawn a second time one pixel to the right (a bold look) once the font's
// character height is more than 8 pixels.
constexpr bool isHudBold(std::int32_t logFontHeight) {
    return logFontHeight > 8 || logFontHeight < -8;
}

// The text centred across the client width and within visible row 6. An empty text draws
// nothing. font may be null: the context's font is used then.
void drawCentredText(platform::CDrawContext& dc, const platform::CFont* font, std::string_view text,
                     std::int32_t clientWidth, std::int32_t cellHeight, bool bold);

struct CCounters {
    std::int32_t lineCount;
    std::int32_t bestLines;
    std::int32_t quadCount;
    std::int32_t bestQuads;
};

// "LINES" and "QUADS" with their values ": count / best" counterOffsetX further right, the
// second line secondLineY lower.
void drawCounters(platform::CDrawContext& dc, const platform::CFont* font, const CCounters& counters,
                  std::int32_t counterOffsetX, std::int32_t secondLineY, bool bold);
