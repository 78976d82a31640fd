#include "platform/text/AnsiCodePage.h"

#include <array>

namespace platform {

namespace {

constexpr unsigned char FirstRemapped = 0x80;
constexpr unsigned char LastRemapped = 0x9F;

// 0x80 to 0x9F, where the code page differs from Latin-1; 0 marks an undefined byte.
constexpr std::array<char32_t, LastRemapped - FirstRemapped + 1> Remapped = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

char32_t ansiToUnicode(unsigned char byte) {
    if (byte < FirstRemapped || byte > LastRemapped) {
        return byte;
    }
    const char32_t mapped = Remapped[byte - FirstRemapped];
    return mapped != 0 ? mapped : byte;
}

} // namespace platform
