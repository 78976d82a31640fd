#pragma once

// What the headless backend's files share: the window record and the small
// helpers of the call log. Private to platform/headless/.

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "platform/draw/Surface.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowProperties.h"

namespace platform::headless {

// The keys whose state travels with each queued message, one bit each.
inline constexpr std::int32_t StampedKeys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON,
                                               VK_SHIFT,   VK_CONTROL, VK_MENU};

inline std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

inline std::string join(std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) {
            text += ", ";
        }
        text += part;
    }
    return text;
}

inline std::string num(long long value) {
    return std::to_string(value);
}

inline std::string resourceText(const ResourceName& name) {
    return name.isNumber() ? "#" + num(name.number) : "\"" + name.text + "\"";
}

inline std::string resourceKey(const ResourceName& name) {
    return name.isNumber() ? "#" + num(name.number) : name.text;
}

// Copies the overlap of two surfaces, as a block transfer does.
inline void copyPixels(CSurface& target, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height, const CSurface& source, std::int32_t sourceX,
                       std::int32_t sourceY) {
    if (!clipCopy(x, y, width, height, sourceX, sourceY, source, target.width(), target.height())) {
        return;
    }
    for (std::int32_t row = 0; row < height; ++row) {
        const Pixel* from =
            source.pixels() + static_cast<std::size_t>(sourceY + row) * source.stride() + sourceX;
        Pixel* to = target.pixels() + static_cast<std::size_t>(y + row) * target.stride() + x;
        std::copy(from, from + width, to);
    }
}

struct CHeadlessWindowSystem::CWindow {
    std::uintptr_t id = 0;
    WindowHandle handle = nullptr;
    WindowProc procedure = nullptr;
    std::string className;
    std::string title;
    std::uint32_t style = 0; // WS_VISIBLE in it is the window's visibility
    std::uint32_t exStyle = 0;
    Rect outer;
    Size insets; // the frame in effect: side, and top beyond the side
    bool minimized = false;
    bool maximized = false;
    Rect restoreRect;
    std::optional<Rect> region;
    std::uint8_t alpha = 255;
    CWindowProperties props;
    CSurface framebuffer;
    bool needsPaint = true;
    bool destroying = false;

    Size clientSize() const {
        if (minimized) {
            return {0, 0};
        }
        return {std::max(outer.width() - 2 * insets.width, 0),
                std::max(outer.height() - 2 * insets.width - insets.height, 0)};
    }
    Point clientOrigin() const {
        return {outer.left + insets.width, outer.top + insets.width + insets.height};
    }
    bool visible() const { return (style & WS_VISIBLE) != 0; }
};

} // namespace platform::headless
