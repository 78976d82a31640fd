/*
 * Turns a cell's colour index, kind and display settings into the outline and fill it is painted
 * with, and derives bevel edges from a fill. cellLook picks one table entry and two factors, then
 * scaleColour applies each factor to that same base colour, so the outline is not derived from the
 * fill. Bevel colours are not part of the look: bevelLight and bevelDark work from the finished
 * fill when the cell is painted.
 */
#include "game/CellColours.h"

#include <algorithm>

using platform::ColourRef;
using platform::rgb;

const std::array<ColourRef, 9> colourTable = {
    rgb(0, 0, 0),       // 0: empty, not used
    rgb(240, 240, 240), // 1: O
    rgb(240, 96, 96),   // 2: Z
    rgb(96, 240, 96),   // 3: S
    rgb(96, 96, 240),   // 4: L
    rgb(96, 240, 240),  // 5: J
    rgb(240, 96, 240),  // 6: T
    rgb(240, 240, 96),  // 7: I
    rgb(128, 128, 128), // 8: greyed cells and the grey shadow
};

namespace {

// Fill and outline factors of each case of cellLook.
constexpr float ShadowFill = 0.4f;
constexpr float ShadowOutline = 0.55f;
constexpr float GreyingPlainFill = 0.8f;
constexpr float GreyingPlainOutline = 0.68f;
constexpr float GreyingSolidFill = 0.58f;
constexpr float GreyingSolidOutline = 0.4f;
constexpr float PlainFill = 1.0f;
constexpr float PlainOutline = 0.78f;
constexpr float SolidFill = 0.78f;
constexpr float SolidOutline = 0.5f;

constexpr float BevelLightFactor = 1.2f;
constexpr float BevelDarkFactor = 0.8f;
constexpr std::int32_t ComponentMax = 255;

constexpr std::int32_t ShadowHidden = 2;
constexpr std::int32_t CellStyleFlat = 0;
constexpr std::int32_t CellStyleBevelExceptShadow = 1;

constexpr CCellLook EmptyLook{EmptyOutline, EmptyFill, false};

// The casts keep only the low eight bits, so callers must pass components in 0 to 255.
ColourRef componentsOf(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return rgb(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
               static_cast<std::uint8_t>(blue));
}

} // namespace

std::int32_t scale(std::int32_t v, float f) {
    return static_cast<std::int32_t>(static_cast<double>(v) * static_cast<double>(f));
}

ColourRef scaleColour(ColourRef colour, float f) {
    return componentsOf(scale(platform::redOf(colour), f), scale(platform::greenOf(colour), f),
                        scale(platform::blueOf(colour), f));
}

ColourRef bevelLight(ColourRef fill) {
    // The cap has to come before the narrowing: 240 x 1.2 is 288, which would otherwise wrap to 32
    // and give a dark edge instead of a light one.
    const auto light = [](std::int32_t x) { return std::min(ComponentMax, scale(x, BevelLightFactor)); };
    return componentsOf(light(platform::redOf(fill)), light(platform::greenOf(fill)),
                        light(platform::blueOf(fill)));
}

ColourRef bevelDark(ColourRef fill) {
    return scaleColour(fill, BevelDarkFactor);
}

CCellLook cellLook(std::uint32_t colour, CellKind kind, std::int32_t shadowMode, std::int32_t cellStyle,
                   bool greying) {
    if (colour == 0 || colour >= colourTable.size()) {
        return EmptyLook;
    }

    // The first case that applies chooses the index and the two factors.
    std::uint32_t index = colour;
    float fill = PlainFill;
    float outline = PlainOutline;
    // Shadows are tested before greying, so a shadow keeps its own factors while the well greys.
    if (kind == CellKind::Shadow) {
        if (shadowMode == ShadowHidden) {
            return EmptyLook;
        }
        if (shadowMode != 0) {
            index = CellGreyColour;
        }
        fill = ShadowFill;
        outline = ShadowOutline;
    } else if (greying && colour != CellGreyColour) {
        fill = kind == CellKind::Solid ? GreyingSolidFill : GreyingPlainFill;
        outline = kind == CellKind::Solid ? GreyingSolidOutline : GreyingPlainOutline;
    } else if (kind == CellKind::Solid) {
        fill = SolidFill;
        outline = SolidOutline;
    }

    const bool bevelled =
        cellStyle != CellStyleFlat && !(cellStyle == CellStyleBevelExceptShadow && kind == CellKind::Shadow);
    const ColourRef base = colourTable[index];
    // Outline comes first in the struct; both members have the same type, so a swap would still
    // compile. A solid Z, base (240, 96, 96), gets outline (120, 48, 48) and fill (187, 74, 74).
    return CCellLook{scaleColour(base, outline), scaleColour(base, fill), bevelled};
}
