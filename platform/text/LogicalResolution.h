#pragma once

#include <optional>
#include <string_view>

namespace platform {

// Pixels per logical inch, vertically, when the desktop does not set a font resolution.
inline constexpr int DefaultLogicalPixelsPerInch = 96;

// The vertical resolution that turns point sizes into pixels: the desktop's font resolution
// rounded to whole pixels when it gives a usable one, else 96.
int logicalPixelsPerInchY(std::optional<double> desktopFontDpi);

// The font resolution ("Xft.dpi") from the text of an X resource database, as the X server
// keeps it in the root window's RESOURCE_MANAGER property (lines "name:\tvalue"); the last
// entry wins. No entry, or one that is not a positive number, gives nothing.
//
// The X window system backend reads that property (RESOURCE_MANAGER, type STRING, on the root
// window of the default screen) once at start-up and passes the text here; nothing in this file
// talks to X.
std::optional<double> findXftDpi(std::string_view resourceDatabase);

} // namespace platform
