#pragma once

#include <cstdint>
#include <string>

#include "platform/window/WindowTypes.h"

// The window's configuration. The window reads the fields directly; the
// application writes them through the setters (it receives the record in
// CAppListener::init), and the window passes its own geometry changes through
// setSize and setPosition.
class CWindowSettings {
public:
    // What the window sets before the application's init: a 640 x 480 client area, a game
    // timer of a second, and a light blue colour.
    static constexpr std::int32_t DefaultClientWidth = 640;
    static constexpr std::int32_t DefaultClientHeight = 480;
    static constexpr std::int32_t DefaultTimerInterval = 1000;
    static constexpr std::int32_t DefaultColour[3] = {128, 128, 255};

    virtual void setTitle(std::string text);
    virtual void setSize(std::int32_t width, std::int32_t height);
    virtual void setPosition(std::int32_t x, std::int32_t y);
    virtual void setTimerInterval(std::int32_t ms);
    virtual void setResizable(bool value);
    // Copies three ints.
    virtual void setColour(const std::int32_t* rgb);
    virtual void setLargeIcon(platform::ResourceName name);
    virtual void setSmallIcon(platform::ResourceName name);
    // Stores only; the window is not changed.
    virtual void setFrameStyle(std::int32_t style);

    std::string getTitle() const { return title; }

    std::string title;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::int32_t windowX = 0; // outer left edge on the screen, or a special coordinate
    std::int32_t windowY = 0;
    std::int32_t timerInterval = 0; // game timer in ms; 0 or less: no game timer at creation
    bool resizable = false;
    std::int32_t colour[3] = {0, 0, 0}; // stored, never read by the window
    platform::ResourceName largeIcon;
    platform::ResourceName smallIcon;
    std::int32_t frameStyle = 0;
};
