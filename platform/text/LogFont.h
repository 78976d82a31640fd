#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Weights as the logical font record gives them; 0 lets the font mapper choose (normal).
inline constexpr std::int32_t FontWeightDontCare = 0;
inline constexpr std::int32_t FontWeightNormal = 400;
inline constexpr std::int32_t FontWeightBold = 700;

// The logical font record the game fills in to ask for a font. height < 0 asks for an em of
// -height pixels, height > 0 for a character cell (ascent + descent) of height pixels, 0 for
// the default size. Weight, italic and the face name choose the face; the other fields are
// carried along for the caller and do not change the font that is made.
struct LogFont {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = FontWeightDontCare;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;
};

} // namespace platform
