/*
 * Turns text the kernel reports about itself into plain numbers and codes: memory figures, a
 * processor type, a version. The functions work only on the text passed in and keep no state, so
 * they can be called in any order and from any thread. The memory parser looks up one key at a
 * time, rescanning the text from the start for each.
 */
#include "platform/os/SystemInfo.h"

#include <array>
#include <charconv>
#include <optional>

namespace platform {

namespace {

// The value in bytes of one "Key:   123 kB" line of the memory table.
std::optional<std::uint64_t> memInfoField(std::string_view text, std::string_view key) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        // Step on before the checks below, so that continue cannot loop on the same line. After a
        // last line without a line feed, pos is past the end and the loop stops.
        pos = end + 1;

        // The length test guards the index of the colon. The key must start the line and end at
        // the colon, so "Cached" does not match "SwapCached:".
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':') {
            continue;
        }
        line.remove_prefix(key.size() + 1);
        // from_chars does not skip blanks, so the padding goes first.
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string_view::npos) {
            return std::nullopt;
        }
        line.remove_prefix(first);
        std::uint64_t value = 0;
        const auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (ec != std::errc{}) {
            return std::nullopt;
        }
        // The table gives sizes in kibibytes; a line without a unit is a count.
        const std::string_view unit(rest, static_cast<std::size_t>(line.data() + line.size() - rest));
        // "16308200 kB" gives 16308200 * 1024 = 16699596800.
        return unit.find("kB") != std::string_view::npos ? value * 1024 : value;
    }
    return std::nullopt;
}

} // namespace

bool parseMemInfo(std::string_view text, CMemoryStatus& status) {
    const auto total = memInfoField(text, "MemTotal");
    if (!total) {
        return false;
    }
    std::uint64_t available = 0;
    // An estimate that is present but unreadable counts as missing too.
    if (const auto estimate = memInfoField(text, "MemAvailable")) {
        available = *estimate;
    } else {
        // Kernels before 3.14 give no estimate; free memory plus what the
        // kernel gives back on demand comes close to it.
        available = memInfoField(text, "MemFree").value_or(0) + memInfoField(text, "Buffers").value_or(0) +
                    memInfoField(text, "Cached").value_or(0);
    }
    // Written only once nothing can fail any more, which keeps the record untouched on false.
    status.totalPhysical = *total;
    status.availablePhysical = available;
    return true;
}

std::uint32_t processorTypeFromMachine(std::string_view machine) {
    struct CEntry {
        std::string_view machine;
        std::uint32_t type;
    };
    static constexpr std::array<CEntry, 8> Table{{
        {"i386", ProcessorIntel386},
        {"i486", ProcessorIntel486},
        {"i586", ProcessorIntelPentium},
        {"i686", ProcessorIntelPentium},
        {"x86", ProcessorIntelPentium},
        {"x86_64", ProcessorAmdX8664},
        {"amd64", ProcessorAmdX8664},
        {"ia64", ProcessorIntelIa64},
    }};
    // Whole names are compared, case included, so "x86" cannot catch "x86_64" and the order of the
    // table does not matter.
    for (const CEntry& entry : Table) {
        if (entry.machine == machine) {
            return entry.type;
        }
    }
    return ProcessorUnknown;
}

CVersionNumbers parseReleaseVersion(std::string_view release) {
    std::array<std::uint32_t, 3> parts{};
    const char* pos = release.data();
    const char* const end = release.data() + release.size();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            if (pos == end || *pos != '.') {
                break;
            }
            ++pos;
        }
        std::uint32_t value = 0;
        const auto [next, ec] = std::from_chars(pos, end, value);
        // The part keeps its 0: "6.1-rc2" gives 6, 1, 0, and so does "6.1.".
        if (ec != std::errc{}) {
            break;
        }
        parts[i] = value;
        pos = next;
    }
    return CVersionNumbers{parts[0], parts[1], parts[2]};
}

} // namespace platform
