#pragma once

#include "platform/draw/Colour.h"

namespace platform {

// A solid pen one pixel wide: outlines and lines are drawn in its colour.
class CPen {
public:
    explicit constexpr CPen(ColourRef colour) : penColour(colour) {}

    constexpr ColourRef colour() const { return penColour; }

private:
    ColourRef penColour;
};

} // namespace platform
