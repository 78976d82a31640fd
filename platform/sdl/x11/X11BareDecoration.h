#pragma once

namespace platform::sdl {

// What a window without a caption asks the manager to draw. Some managers
// (openbox) take a request for resize handles as one for the whole frame,
// title bar included, and draw a resizable border for the border alone.
enum class BareDecoration { Nothing, Border, BorderAndHandles };

} // namespace platform::sdl
