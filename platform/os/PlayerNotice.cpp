#include "platform/os/PlayerNotice.h"

#include "platform/os/StandardStreams.h"

#include <mutex>
#include <utility>

namespace platform {

namespace {

std::mutex& noticeLock() {
    static std::mutex lock;
    return lock;
}

CPlayerNoticeCapture*& currentCapture() {
    static CPlayerNoticeCapture* capture = nullptr;
    return capture;
}

} // namespace

void tellPlayer(std::string_view text) {
    std::lock_guard guard(noticeLock());
    if (CPlayerNoticeCapture* capture = currentCapture()) {
        capture->collected.emplace_back(text);
        return;
    }
    std::string line;
    line.reserve(NoticePrefix.size() + text.size() + 1);
    line.append(NoticePrefix).append(text).push_back('\n');
    writeStandardError(line);
}

CPlayerNoticeCapture::CPlayerNoticeCapture() {
    std::lock_guard guard(noticeLock());
    previous = std::exchange(currentCapture(), this);
}

CPlayerNoticeCapture::~CPlayerNoticeCapture() {
    std::lock_guard guard(noticeLock());
    currentCapture() = previous;
}

std::vector<std::string> CPlayerNoticeCapture::notices() const {
    std::lock_guard guard(noticeLock());
    return collected;
}

} // namespace platform
