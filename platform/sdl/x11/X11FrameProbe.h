#pragma once

#include <cstdint>
#include <future>
#include <optional>

#include "platform/sdl/x11/X11BareDecoration.h"

// The frame the window manager gives a window with a caption, or with a
// border and no caption, learnt before any such window is shown, so that the
// first one can be placed by its frame.
namespace platform::sdl {

// How long the manager may take to answer the question about its frame.
inline constexpr std::uint32_t FrameRequestWaitMs = 300;

struct CManagerFrame {
    std::int32_t side = 0; // left and right
    std::int32_t top = 0;
    std::int32_t bottom = 0;
};

// Asks the manager for the frame it would give a resizable window with a
// caption (or, given a bare decoration, without a caption and with those
// hints), using a window that is never shown (the manager's frame-extents
// request under X11). No frame when no manager runs; nothing when it cannot be
// told here (another video driver, a manager that does not answer within
// timeoutMs), and the frame is then learnt when the first window shows. SDL's
// video must have started.
std::optional<CManagerFrame> askManagerFrame(std::uint32_t timeoutMs, std::optional<BareDecoration> bare);

// The same for a window with a caption, asked on another thread on a display
// connection of its own (the one DISPLAY names) while SDL starts. Call before
// SDL's video starts: Xlib is made ready for threads first.
std::future<std::optional<CManagerFrame>> askManagerFrameAhead(std::uint32_t timeoutMs);

} // namespace platform::sdl
