#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// A whole file mapped read-only into memory: pages become resident as they
// are read (the kernel maps a neighbourhood of each), and leave with the
// mapping, so reading part of a large file costs less than copying it
// whole. Larger parts are better read through read(), which copies them from
// the file and leaves the mapping's pages untouched. Empty when the file
// cannot be opened or is empty.
class CMappedFile {
public:
    explicit CMappedFile(const std::string& path);
    ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return {data, size}; }
    // Copies part, a span of bytes(), from the file to the place given; false when it cannot.
    bool read(std::span<const std::uint8_t> part, std::uint8_t* to) const;

private:
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    int fd = -1;
};

} // namespace platform
