/*
 * Each setter overwrites its fields with the values given, unchecked and without notifying the
 * window, so a change shows only once the fields are read again.
 */
#include "shell/WindowSettings.h"

#include <utility>

void CWindowSettings::setTitle(std::string text) {
    title = std::move(text);
}

void CWindowSettings::setSize(std::int32_t width, std::int32_t height) {
    clientWidth = width;
    clientHeight = height;
}

void CWindowSettings::setPosition(std::int32_t x, std::int32_t y) {
    windowX = x;
    windowY = y;
}

void CWindowSettings::setTimerInterval(std::int32_t ms) {
    timerInterval = ms;
}

void CWindowSettings::setResizable(bool value) {
    resizable = value;
}

// rgb must point to at least three readable ints; the pointer isn't kept, so the caller's array
// may go afterwards.
void CWindowSettings::setColour(const std::int32_t* rgb) {
    colour[0] = rgb[0];
    colour[1] = rgb[1];
    colour[2] = rgb[2];
}

void CWindowSettings::setLargeIcon(platform::ResourceName name) {
    largeIcon = std::move(name);
}

void CWindowSettings::setSmallIcon(platform::ResourceName name) {
    smallIcon = std::move(name);
}

void CWindowSettings::setFrameStyle(std::int32_t style) {
    frameStyle = style;
}
