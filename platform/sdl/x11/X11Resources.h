#pragma once

#include <optional>
#include <string>

// The desktop's X resources (what `xrdb` keeps): the text of the root
// window's RESOURCE_MANAGER property on the display SDL uses. Nothing when
// the display is not an X display or the property is not set.
namespace platform::sdl {

std::optional<std::string> desktopResourceDatabase();

} // namespace platform::sdl
