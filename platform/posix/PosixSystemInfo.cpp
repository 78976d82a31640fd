// System facts on a POSIX system: the kernel's memory table, sysconf and uname.
#include "platform/os/SystemInfo.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace platform {

namespace {

bool memoryFromSysinfo(CMemoryStatus& status) {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) {
        return false;
    }
    // The counts are in units of mem_unit bytes, with 0 taken as 1. The product is formed in 64
    // bits: totalram 2000000 at unit 4096 gives 8192000000 bytes, more than 32 bits hold.
    const std::uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
    status.totalPhysical = static_cast<std::uint64_t>(info.totalram) * unit;
    status.availablePhysical =
        (static_cast<std::uint64_t>(info.freeram) + static_cast<std::uint64_t>(info.bufferram)) * unit;
    return true;
}

} // namespace

bool memoryStatus(CMemoryStatus& status) {
    std::ifstream in("/proc/meminfo");
    if (in) {
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (parseMemInfo(text, status)) {
            return true;
        }
    }
    // Reached when the table cannot be opened or parseMemInfo turns its text down. sysinfo has no
    // figure for the page cache, so the available memory leaves it out.
    return memoryFromSysinfo(status);
}

CProcessorInfo processorInfo() {
    CProcessorInfo info;
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure; the count then keeps the value that CProcessorInfo starts with.
    if (online > 0) {
        info.numberOfProcessors = static_cast<std::uint32_t>(online);
    }
    struct utsname names {};
    if (uname(&names) == 0) {
        info.processorType = processorTypeFromMachine(names.machine);
    }
    return info;
}

bool osVersion(COsVersion& version) {
    struct utsname names {};
    if (uname(&names) != 0) {
        return false;
    }
    // Nothing in version is written before uname has succeeded, so a false return leaves the
    // caller's values as they were.
    const CVersionNumbers numbers = parseReleaseVersion(names.release);
    version.platformId = PlatformPosix;
    version.majorVersion = numbers.major;
    version.minorVersion = numbers.minor;
    version.buildNumber = numbers.build;
    version.systemName = names.sysname;
    return true;
}

} // namespace platform
