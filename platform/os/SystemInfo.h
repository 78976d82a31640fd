#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Facts about the machine and the operating system, as the debug overlay reports
// them: physical memory, processors, OS family and version.
namespace platform {

// Physical memory in bytes.
struct CMemoryStatus {
    std::uint64_t totalPhysical = 0;
    std::uint64_t availablePhysical = 0; // can be handed out without swapping
};

// The figures of this moment. False, with the record left as it was, when the
// system does not tell them.
bool memoryStatus(CMemoryStatus& status);

// Reads the memory figures from the text of the kernel's memory table
// ("MemTotal:  16308200 kB" lines). Available memory is the kernel's own
// estimate when it gives one, else free memory plus buffers and page cache.
// False, with the record left as it was, when the total is missing.
bool parseMemInfo(std::string_view text, CMemoryStatus& status);

// Processor type codes of the classic system-information record.
inline constexpr std::uint32_t ProcessorUnknown = 0;
inline constexpr std::uint32_t ProcessorIntel386 = 386;
inline constexpr std::uint32_t ProcessorIntel486 = 486;
inline constexpr std::uint32_t ProcessorIntelPentium = 586; // every later 32-bit x86 too
inline constexpr std::uint32_t ProcessorIntelIa64 = 2200;
inline constexpr std::uint32_t ProcessorAmdX8664 = 8664;

struct CProcessorInfo {
    std::uint32_t numberOfProcessors = 1; // online logical processors
    std::uint32_t processorType = ProcessorUnknown;
};

CProcessorInfo processorInfo();

// The type code for a machine name as the kernel reports it ("x86_64", "i686").
// Machines without a classic code get ProcessorUnknown.
std::uint32_t processorTypeFromMachine(std::string_view machine);

// Platform identifiers of the OS version record. The three Windows families
// keep their classic values; this system reports PlatformPosix, which is none
// of them.
inline constexpr std::uint32_t PlatformWin32s = 0;
inline constexpr std::uint32_t PlatformWindows = 1; // the 9x family
inline constexpr std::uint32_t PlatformNt = 2;
inline constexpr std::uint32_t PlatformPosix = 0x100;

struct COsVersion {
    std::uint32_t platformId = PlatformPosix;
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
    std::string systemName; // the kernel's own name, "Linux"
};

// The running system's version. False, with the record left as it was, when
// the system cannot be asked.
bool osVersion(COsVersion& version);

struct CVersionNumbers {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    bool operator==(const CVersionNumbers&) const = default;
};

// The leading "major.minor.build" of a kernel release string; what follows
// the numbers ("-18-amd64") is ignored. Missing parts are 0; text that does not
// start with a number, or a number too large for 32 bits, ends the parse there.
CVersionNumbers parseReleaseVersion(std::string_view release);

} // namespace platform
