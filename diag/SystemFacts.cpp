/*
 * Turns the state of the machine and the window into display text in two steps. Gathering queries
 * the system and copies the results into a plain record; formatting reads only that record, so it
 * gives the same lines for the same figures and can be fed made-up ones.
 */
#include "diag/SystemFacts.h"

#include <sstream>

#include "diag/ProgramVersion.h"
#include "platform/window/ScreenInfo.h"
#include "platform/window/WindowSystem.h"
#include "shell/AppWindow.h"

namespace {

// Selects the lower half of a packed build number: 0x040A08AE is shown as "1034.2222".
constexpr std::uint32_t LowWordMask = 0xFFFF;

// Streams the parts from left to right into one string, so numbers and texts can be mixed without
// conversion at the call.
template <typename... Parts> std::string joined(const Parts&... parts) {
    std::ostringstream text;
    (text << ... << parts);
    return text.str();
}

} // namespace

CSystemFacts gatherSystemFacts(CAppWindow* app) {
    CSystemFacts facts;
    platform::memoryStatus(facts.memory);

    // The size from here stands only when there is no window system; the depth has no other
    // source.
    const platform::CScreenInfo screen = platform::screenInfo();
    facts.screenWidth = screen.width;
    facts.screenHeight = screen.height;
    facts.bitsPerPixel = screen.bitsPerPixel;
    // The screen's size as the window system measures it, the same figures the window's
    // placement uses.
    if (platform::hasWindowSystem()) {
        facts.screenWidth = platform::windowSystem().systemMetric(platform::SystemMetric::ScreenWidth);
        facts.screenHeight = platform::windowSystem().systemMetric(platform::SystemMetric::ScreenHeight);
    }

    if (app) {
        const platform::Size client = app->getClientSize();
        facts.clientWidth = client.width;
        facts.clientHeight = client.height;
        facts.captionHeight = app->getCaptionHeight();
        facts.frameWidth = app->getFrameWidth();
        facts.taskbarHeight = app->getTaskbarHeight();
    }

    facts.processor = platform::processorInfo();
    facts.osVersionKnown = platform::osVersion(facts.os);
    // The text is copied, so a later setProgramVersion does not change facts already gathered.
    facts.programVersion = programVersion();
    return facts;
}

// Returns string literals, which the caller must not free and may keep for the program's life.
const char* platformName(std::uint32_t platformId) {
    switch (platformId) {
    case platform::PlatformWin32s:
        return "Win3.1";
    case platform::PlatformWindows:
        return "Win9x";
    case platform::PlatformNt:
        return "WinNT";
    default:
        return "UNKNOWN";
    }
}

InfoLines infoLinesOf(const CSystemFacts& facts) {
    // Both figures are unsigned, so the used amount relies on available not exceeding total: 8000
    // in total with 3000 available reads "5000 / 8000".
    const std::uint64_t total = facts.memory.totalPhysical;
    const std::uint64_t available = facts.memory.availablePhysical;
    const platform::COsVersion& os = facts.os;

    // The 9x family packs its build number as two 16-bit halves.
    const std::string build = os.platformId == platform::PlatformWindows
                                  ? joined(os.buildNumber >> 16, ".", os.buildNumber & LowWordMask)
                                  : joined(os.buildNumber);

    // The order here is the order on screen. The array's size is fixed: an extra entry would not
    // compile, while a missing one would leave an empty last line.
    return InfoLines{
        joined("Sys Used Mem = ", total - available, " / ", total),
        joined("Sys Free Mem = ", available, " / ", total),
        joined("Screen Size = ", facts.screenWidth, " , ", facts.screenHeight),
        joined("Screen Depth = ", facts.bitsPerPixel),
        joined("Client Size = ", facts.clientWidth, " , ", facts.clientHeight),
        joined("Caption / Border / TaskBar = ", facts.captionHeight, " / ", facts.frameWidth, " / ",
               facts.taskbarHeight),
        joined("CPU Num / Type = ", facts.processor.numberOfProcessors, " / ", facts.processor.processorType),
        joined("OS / Ver / Build = ", platformName(os.platformId), " / ", os.majorVersion, ".",
               os.minorVersion, " / ", build),
        joined("Prog Ver = ", facts.programVersion),
    };
}
