/*
 * Checks the platform layer's answers about memory, processor and system version in two ways. Live
 * queries run against the machine at hand, so they can assert only bounds, such as at least one
 * processor, or facts fixed by the build target. The parsers behind such figures take text as an
 * argument, so fixed tables and strings pin their exact results, malformed input included. The
 * tests share no state and can run in any order.
 */
#include "platform/os/SystemInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace {

using platform::CMemoryStatus;
using platform::CVersionNumbers;

TEST(SystemInfoMemoryStatus, TotalExceedsAvailableWhichIsAboveZero) {
    CMemoryStatus status;
    ASSERT_TRUE(platform::memoryStatus(status));
    EXPECT_GT(status.availablePhysical, 0u);
    EXPECT_GT(status.totalPhysical, status.availablePhysical);
    // Bytes, not kibibytes: any machine that runs this has more than 16 MB.
    EXPECT_GT(status.totalPhysical, 16u * 1024 * 1024);
}

TEST(SystemInfoMemoryStatus, MemoryTableIsReadInBytesPreferringTheKernelsEstimate) {
    // Free, buffers and cache add up to 4200000 kB here, far from the 12000000 kB estimate, so the
    // result shows which source was used.
    constexpr std::string_view Table = "MemTotal:       16308200 kB\n"
                                       "MemFree:         1000000 kB\n"
                                       "MemAvailable:   12000000 kB\n"
                                       "Buffers:          200000 kB\n"
                                       "Cached:          3000000 kB\n";
    CMemoryStatus status;
    ASSERT_TRUE(platform::parseMemInfo(Table, status));
    // The ull suffix makes the product 64-bit: 16308200 * 1024 is about 16.7 billion, beyond 32
    // bits.
    EXPECT_EQ(status.totalPhysical, 16308200ull * 1024);
    EXPECT_EQ(status.availablePhysical, 12000000ull * 1024);
}

TEST(SystemInfoMemoryStatus, WithoutTheEstimateFreeBuffersAndCacheCount) {
    // Older kernels; "SwapCached" must not be taken for "Cached".
    constexpr std::string_view Table = "MemTotal:        2048000 kB\n"
                                       "MemFree:          100000 kB\n"
                                       "Buffers:           20000 kB\n"
                                       "SwapCached:       999999 kB\n"
                                       "Cached:           300000 kB\n";
    CMemoryStatus status;
    ASSERT_TRUE(platform::parseMemInfo(Table, status));
    EXPECT_EQ(status.totalPhysical, 2048000ull * 1024);
    // 100000 + 20000 + 300000 = 420000 kB; taking the SwapCached line for the cache would give
    // 1119999 instead.
    EXPECT_EQ(status.availablePhysical, 420000ull * 1024);
}

TEST(SystemInfoMemoryStatus, TableWithoutTotalIsRejected) {
    CMemoryStatus status;
    // A marker value: it must survive all three rejected tables, so a failed parse leaves the
    // caller's total as it was.
    status.totalPhysical = 7;
    EXPECT_FALSE(platform::parseMemInfo("MemFree: 100 kB\nMemAvailable: 200 kB\n", status));
    EXPECT_FALSE(platform::parseMemInfo("", status));
    EXPECT_FALSE(platform::parseMemInfo("MemTotal: lots\n", status));
    EXPECT_EQ(status.totalPhysical, 7u);
}

TEST(SystemInfoProcessor, ThereIsAtLeastOneProcessorOfAKnownKindHere) {
    const platform::CProcessorInfo info = platform::processorInfo();
    EXPECT_GE(info.numberOfProcessors, 1u);
#if defined(__x86_64__)
    EXPECT_EQ(info.processorType, platform::ProcessorAmdX8664);
#endif
}

// Names match exactly and case counts, so "X86_64" gives 0 just as an unlisted or empty name does.
TEST(SystemInfoProcessor, MachineNamesMapToClassicTypeCodes) {
    const struct {
        std::string_view machine;
        std::uint32_t type;
    } cases[] = {
        {"x86_64", 8664}, {"amd64", 8664}, {"i686", 586},  {"i586", 586},  {"x86", 586}, {"i486", 486},
        {"i386", 386},    {"ia64", 2200},  {"aarch64", 0}, {"riscv64", 0}, {"", 0},      {"X86_64", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::processorTypeFromMachine(c.machine), c.type) << "'" << c.machine << "'";
    }
}

TEST(SystemInfoOsVersion, RunningSystemIsReportedAsNoneOfTheWindowsFamilies) {
    platform::COsVersion version;
    // Start from a Windows family, so that a call which succeeds without setting platformId fails
    // the checks below.
    version.platformId = platform::PlatformNt;
    ASSERT_TRUE(platform::osVersion(version));
    EXPECT_NE(version.platformId, platform::PlatformWin32s);
    EXPECT_NE(version.platformId, platform::PlatformWindows);
    EXPECT_NE(version.platformId, platform::PlatformNt);
    EXPECT_FALSE(version.systemName.empty());
#if defined(__linux__)
    EXPECT_EQ(version.systemName, "Linux");
    EXPECT_GE(version.majorVersion, 2u); // every kernel this builds on
#endif
}

// Numbers are read from the very start of the string, and reading stops at the first part that is
// missing or does not fit 32 bits. Parts already read are kept and the rest stay 0:
// "6.4294967296.2" gives 6, 0, 0, and "6..1" does not move the 1 up to minor.
TEST(SystemInfoOsVersion, ReleaseStringsGiveMajorMinorAndBuild) {
    const struct {
        std::string_view release;
        CVersionNumbers numbers;
    } cases[] = {
        {"6.1.0-18-amd64", {6, 1, 0}},
        {"5.10.0", {5, 10, 0}},
        {"4.19.260-1-lts", {4, 19, 260}},
        {"6.18.44-fc-v3296", {6, 18, 44}},
        {"3.2", {3, 2, 0}},
        {"6", {6, 0, 0}},
        {"6.1.0.7", {6, 1, 0}},
        {"5.15-rc3", {5, 15, 0}},
        {"6..1", {6, 0, 0}},
        {"garbage", {0, 0, 0}},
        {"", {0, 0, 0}},
        {"v6.1.0", {0, 0, 0}},
        {"-6.1.0", {0, 0, 0}},
        {"4294967295.1.2", {4294967295u, 1, 2}},
        {"4294967296.1.2", {0, 0, 0}}, // too large for 32 bits
        {"6.4294967296.2", {6, 0, 0}},
    };
    for (const auto& c : cases) {
        const CVersionNumbers got = platform::parseReleaseVersion(c.release);
        EXPECT_EQ(got, c.numbers) << "'" << c.release << "' gave " << got.major << "." << got.minor << "."
                                  << got.build;
    }
}

} // namespace
