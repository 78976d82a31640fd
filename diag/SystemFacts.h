#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/os/SystemInfo.h"

class CAppWindow;

// The figures the overlay's nine information lines report, gathered at one moment.
struct CSystemFacts {
    platform::CMemoryStatus memory;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int32_t bitsPerPixel = 0;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::int32_t captionHeight = 0;
    std::int32_t frameWidth = 0;
    std::int32_t taskbarHeight = 0;
    platform::CProcessorInfo processor;
    platform::COsVersion os;
    std::string programVersion;
    // False when the system would not tell its version; os keeps its defaults then.
    bool osVersionKnown = true;
};

inline constexpr std::size_t InfoLineCount = 9;
using InfoLines = std::array<std::string, InfoLineCount>;

// The figures of this moment: memory, processors and OS version from the system information,
// the screen's size from the window system, its depth from the screen figures, the client size
// and frame metrics from app (0 without a window), the program version text.
CSystemFacts gatherSystemFacts(CAppWindow* app);

// The platform name of a platform identifier: "Win3.1", "Win9x", "WinNT", else "UNKNOWN".
const char* platformName(std::uint32_t platformId);

// The nine lines, top first: used and free memory, screen size and depth, client size, window
// metrics, processors, OS version, program version.
InfoLines infoLinesOf(const CSystemFacts& facts);
