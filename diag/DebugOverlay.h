#pragma once

#include <cstdint>
#include <string>

#include "diag/SystemFacts.h"
#include "platform/draw/DrawContext.h"

class CAppWindow;

// The texts of the two diagnostic displays laid over the game: a status line at the bottom left
// that serves as a key log, and nine lines of system information at the top left. The game
// switches the displays and sets the status text directly; it makes a new overlay at every
// layout, so the information lines describe the moment of the last layout.
class CDebugOverlay {
public:
    // Gathers the information lines from the system and the window. When the system will not
    // tell its version, an "err" box says so and the OS line shows the defaults ("UNKNOWN",
    // version 0.0, build 0).
    CDebugOverlay(CAppWindow* app, std::int32_t pointSize);
    // The same with the figures given.
    CDebugOverlay(CAppWindow* app, std::int32_t pointSize, const CSystemFacts& facts);

    // Pushes the last digit of the event count in at the front of the status line's trail,
    // after "res: ", keeping ten bytes of what followed up to the logged key.
    void noteEvent();
    // noteEvent, then " key: <code> ( <modifier> )" in lowercase hexadecimal.
    void logKey(std::uint32_t keyCode, std::uint32_t modifier);

    // Both draw with the context's font, colours and background mode, a second time one pixel
    // to the right when the point size is above 14.
    // The status line standing on the bottom edge of the client area, when it is shown.
    void drawStatusLine(platform::CDrawContext* dc);
    // The nine lines, starting two line steps from the top, below the head-up texts.
    void drawInfoLines(platform::CDrawContext* dc);

    std::string statusText = "debug mode on";
    std::int32_t eventCount = 0;
    bool showStatus = false;
    InfoLines infoLines;
    bool showInfo = false;
    CAppWindow* app;
    std::int32_t pointSize;
};
