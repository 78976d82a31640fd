/*
 * Opens a regular file once and serves it in two ways: through the mapping, and through read(),
 * which turns a span of the mapping back into a file offset. The descriptor therefore stays open
 * as long as the mapping.
 */
#include "platform/audio/fluidsynth/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform {

CMappedFile::CMappedFile(const std::string& path) {
    const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (opened < 0) {
        return;
    }
    struct stat info {};
    // mmap rejects a length of zero, so an empty file is left unmapped.
    if (::fstat(opened, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        void* address =
            ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, opened, 0);
        if (address != MAP_FAILED) {
            data = static_cast<const std::uint8_t*>(address);
            size = static_cast<std::size_t>(info.st_size);
            fd = opened;
            return;
        }
    }
    ::close(opened);
}

CMappedFile::~CMappedFile() {
    if (data != nullptr) {
        ::munmap(const_cast<std::uint8_t*>(data), size);
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

bool CMappedFile::read(std::span<const std::uint8_t> part, std::uint8_t* to) const {
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const auto at = reinterpret_cast<std::uintptr_t>(part.data());
    // The size test comes before the subtraction, which would otherwise wrap. For a 100-byte file,
    // a 30-byte part may start at 70 at the latest.
    if (fd < 0 || at < begin || part.size() > size || at - begin > size - part.size()) {
        return false;
    }
    auto offset = static_cast<off_t>(at - begin);
    std::size_t left = part.size();
    while (left > 0) {
        const ssize_t got = ::pread(fd, to, left, offset);
        // pread may deliver less than asked, hence the loop; zero means the file ended early.
        if (got <= 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        to += got;
        offset += got;
        left -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace platform
