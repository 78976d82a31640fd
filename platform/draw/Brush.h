#pragma once

#include "platform/draw/Colour.h"

namespace platform {

// A solid brush: the insides of rectangles are filled with its colour.
class CBrush {
public:
    explicit constexpr CBrush(ColourRef colour) : brushColour(colour) {}

    constexpr ColourRef colour() const { return brushColour; }

private:
    ColourRef brushColour;
};

} // namespace platform
