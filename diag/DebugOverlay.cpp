/*
 * Turns system figures into fixed text lines at construction and keeps a status line that changes
 * with every event. Each logged key first goes through noteEvent, which cuts the previous key part
 * off the line, and then adds its own. The draw methods read these texts without changing them.
 */
#include "diag/DebugOverlay.h"

#include <algorithm>
#include <string_view>

#include "platform/window/WindowStyles.h"
#include "platform/window/WindowSystem.h"
#include "shell/AppWindow.h"

namespace {

constexpr std::string_view StatusPrefix = "res: ";
// Must match the start of what logKey appends; otherwise noteEvent would carry old key text into
// the trail.
constexpr std::string_view KeyMarker = " key";
constexpr std::size_t KeptTrail = 10;
constexpr std::int32_t TextLeft = 2;
constexpr std::int32_t BoldAbovePointSize = 14;

// Digits come out lowest first, so they are buffered and copied backwards: 27 gives b, then 1, and
// appends "1b". Eight places hold any 32-bit value, and zero still yields "0".
void appendHex(std::string& text, std::uint32_t value) {
    constexpr char Digits[] = "0123456789abcdef";
    char reversed[8];
    int n = 0;
    do {
        reversed[n++] = Digits[value % 16];
        value /= 16;
    } while (value != 0);
    while (n > 0) {
        text.push_back(reversed[--n]);
    }
}

} // namespace

CDebugOverlay::CDebugOverlay(CAppWindow* window, std::int32_t points)
    : CDebugOverlay(window, points, gatherSystemFacts(window)) {}

// A failed version query is reported in a box of its own, without an owner: the overlay may be
// made before the window exists.
CDebugOverlay::CDebugOverlay(CAppWindow* window, std::int32_t points, const CSystemFacts& facts)
    : infoLines(infoLinesOf(facts)), app(window), pointSize(points) {
    if (!facts.osVersionKnown && platform::hasWindowSystem()) {
        platform::windowSystem().messageBox(nullptr, "err", "err", platform::MB_OK);
    }
}

void CDebugOverlay::noteEvent() {
    const std::size_t found = statusText.find(KeyMarker);
    const std::size_t end = found == std::string::npos ? statusText.size() : found;
    const std::size_t from = StatusPrefix.size();
    std::string next(StatusPrefix);
    // The double remainder keeps the digit in 0 to 9 even for a negative count: -3 gives 7.
    next.push_back(static_cast<char>('0' + (eventCount % 10 + 10) % 10));
    // The first five bytes are dropped whatever they are, so "debug mode on" becomes "res: 0 mode
    // on" at count 0. A shorter text adds nothing.
    if (end > from) {
        next.append(statusText, from, std::min(end - from, KeptTrail));
    }
    statusText = std::move(next);
    ++eventCount;
}

void CDebugOverlay::logKey(std::uint32_t keyCode, std::uint32_t modifier) {
    noteEvent();
    statusText += " key: ";
    appendHex(statusText, keyCode);
    statusText += " ( ";
    appendHex(statusText, modifier);
    statusText += " )";
}

void CDebugOverlay::drawStatusLine(platform::CDrawContext* dc) {
    if (!showStatus || !dc) {
        return;
    }
    const platform::TextExtent size = dc->textExtent(statusText);
    const std::int32_t h = app ? app->getClientSize().height : 0;
    dc->textOut(TextLeft, h - size.cy, statusText);
    if (pointSize > BoldAbovePointSize) {
        dc->textOut(TextLeft + 1, h - size.cy, statusText);
    }
}

void CDebugOverlay::drawInfoLines(platform::CDrawContext* dc) {
    if (!dc) {
        return;
    }
    for (std::size_t k = 0; k < infoLines.size(); ++k) {
        const platform::TextExtent size = dc->textExtent(infoLines[k]);
        // Steps are two pixels tighter than the text height: at height 16, the first lines stand
        // at 26 and 40.
        const std::int32_t y = (size.cy - 2) * (static_cast<std::int32_t>(k) + 2) - 2;
        dc->textOut(TextLeft, y, infoLines[k]);
        if (pointSize > BoldAbovePointSize) {
            dc->textOut(TextLeft + 1, y, infoLines[k]);
        }
    }
}
