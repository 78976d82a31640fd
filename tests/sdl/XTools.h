#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The X tools that the tests read the screen with (xwininfo, xprop, xdotool,
// import), run on the display that DISPLAY names.

// Runs a shell command and returns what it wrote to standard output.
std::string runCommand(const std::string& command);

// The X window whose name is exactly title; 0 when there is none.
unsigned long findWindowByTitle(const std::string& title);

// A window's inside (the client area) on the screen, as xwininfo reports it.
struct CXGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
std::optional<CXGeometry> windowGeometry(unsigned long window);

// The raw value of a CARDINAL property, or nothing when the window lacks it.
std::optional<std::uint64_t> cardinalProperty(unsigned long window, const std::string& name);

// The frame the window manager put around the window (left, right, top, bottom),
// or nothing when it reports none.
std::optional<std::vector<long>> frameExtents(unsigned long window);

// The screen's pixels in that rectangle as 0x00RRGGBB, row by row.
std::vector<std::uint32_t> screenPixels(int x, int y, int width, int height);
