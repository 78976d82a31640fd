#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/window/WindowStyles.h"

#include <SDL2/SDL.h>

// What the window styles mean for an SDL window's frame.
namespace platform::sdl {

// Opacity as SDL takes it.
inline constexpr float Opaque = 1.0f;

// A caption (and with it the window manager's decoration) needs both of its bits.
constexpr bool hasCaption(std::uint32_t style) {
    return (style & WS_CAPTION) == WS_CAPTION;
}
constexpr bool hasSizingBorder(std::uint32_t style) {
    return (style & WS_THICKFRAME) != 0;
}

// What a style asks the manager to draw around the window.
enum class FrameKind { Captioned, Bordered, Bare };
constexpr FrameKind frameKindOf(std::uint32_t style) {
    if (hasCaption(style)) {
        return FrameKind::Captioned;
    }
    return hasSizingBorder(style) ? FrameKind::Bordered : FrameKind::Bare;
}

// The frame the window manager gives a window, as insets around its client area.
struct CInsets {
    std::int32_t side = 0;
    std::int32_t top = 0;
    // The manager's bottom border, which the frame shape takes as deep as the sides.
    std::int32_t bottom = 0;
};

// A window side as SDL accepts it: at least one pixel.
constexpr int windowExtent(std::int32_t value) {
    return std::max<std::int32_t>(value, 1);
}

// A window with a sizing border and no caption whose border the manager does
// not draw has no frame to take hold of: it is resized from a thin band along
// the inside of its edges.
// The border such a window draws itself: a mid-grey line along its edges.
inline constexpr int OwnBorderPixels = 2;
inline constexpr Uint8 OwnBorderGrey = 144;

SDL_HitTestResult hitTestSizingBand(SDL_Window* window, const SDL_Point* point, void* data);
void drawOwnBorder(SDL_Surface* target);

} // namespace platform::sdl
