// System facts from the Windows calls: memory status, system information and the version.
#include "platform/os/SystemInfo.h"

#include <windows.h>

namespace platform {

bool memoryStatus(CMemoryStatus& status) {
    MEMORYSTATUSEX figures{};
    figures.dwLength = sizeof figures;
    if (GlobalMemoryStatusEx(&figures) == 0) {
        return false;
    }
    status.totalPhysical = figures.ullTotalPhys;
    status.availablePhysical = figures.ullAvailPhys;
    return true;
}

CProcessorInfo processorInfo() {
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    CProcessorInfo info;
    info.numberOfProcessors = system.dwNumberOfProcessors;
    info.processorType = system.dwProcessorType;
    return info;
}

bool osVersion(COsVersion& version) {
    // The version as the kernel itself reports it: GetVersionEx answers what the program's
    // manifest allows, RtlGetVersion the truth.
    using GetVersionCall = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW figures{};
    figures.dwOSVersionInfoSize = sizeof figures;
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    auto call = ntdll != nullptr ? reinterpret_cast<GetVersionCall>(
                                       reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                                 : nullptr;
    if (call == nullptr || call(&figures) != 0) {
        return false;
    }
    version.platformId = figures.dwPlatformId;
    version.majorVersion = figures.dwMajorVersion;
    version.minorVersion = figures.dwMinorVersion;
    version.buildNumber = figures.dwBuildNumber;
    version.systemName = "Windows";
    return true;
}

} // namespace platform
