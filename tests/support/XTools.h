#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The X tools that the tests read the screen with (xwininfo, xprop, xdotool),
// run on the display that DISPLAY names, and pictures read from it directly.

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
// The window with everything the manager put around it: its ancestor that is
// a child of the root window (the window itself without a manager's frame).
std::optional<CXGeometry> outerGeometry(unsigned long window);
// Asks the window manager to maximise the window both ways, as a pager or the
// manager's own key does.
void askMaximise(unsigned long window);
// The same once it has stopped changing (three equal looks 50 ms apart), or
// after three seconds.
CXGeometry settledWindowGeometry(unsigned long window);

// The raw value of a CARDINAL property, or nothing when the window lacks it.
std::optional<std::uint64_t> cardinalProperty(unsigned long window, const std::string& name);

// The frame the window manager put around the window (left, right, top, bottom),
// or nothing when it reports none.
std::optional<std::vector<long>> frameExtents(unsigned long window);

// Pixels as the X server shows them, 0x00RRGGBB row by row.
struct CPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The contents of an X window, read in this process so that a picture takes
// milliseconds even on a busy machine; nothing when it cannot be read (the
// window is gone, unmapped or not wholly on the screen).
std::optional<CPicture> windowPicture(unsigned long window);

// The screen's pixels in that rectangle, row by row; empty when it cannot be read.
std::vector<std::uint32_t> screenPixels(int x, int y, int width, int height);
