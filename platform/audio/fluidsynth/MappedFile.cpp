#include "platform/audio/fluidsynth/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform {

CMappedFile::CMappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        void* address =
            ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (address != MAP_FAILED) {
            data_ = static_cast<const std::uint8_t*>(address);
            size_ = static_cast<std::size_t>(info.st_size);
            fd_ = fd;
            return;
        }
    }
    ::close(fd);
}

CMappedFile::~CMappedFile() {
    if (data_ != nullptr) {
        ::munmap(const_cast<std::uint8_t*>(data_), size_);
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool CMappedFile::read(std::span<const std::uint8_t> part, std::uint8_t* to) const {
    const auto begin = reinterpret_cast<std::uintptr_t>(data_);
    const auto at = reinterpret_cast<std::uintptr_t>(part.data());
    if (fd_ < 0 || at < begin || part.size() > size_ || at - begin > size_ - part.size()) {
        return false;
    }
    auto offset = static_cast<off_t>(at - begin);
    std::size_t left = part.size();
    while (left > 0) {
        const ssize_t got = ::pread(fd_, to, left, offset);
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
