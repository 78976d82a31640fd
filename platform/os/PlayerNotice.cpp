/*
 * Sends each notice to the newest live capture, which swallows it, or else to standard error and
 * then to the display, if one is set. One lock guards the captures, the display and the record of
 * what was told. The display itself runs after that lock is released.
 */
#include "platform/os/PlayerNotice.h"

#include "platform/os/StandardStreams.h"

#include <mutex>
#include <set>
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

NoticeDisplay& currentDisplay() {
    static NoticeDisplay display;
    return display;
}

// The kinds told since the display was set (general notices by their text).
std::set<std::pair<NoticeKind, std::string>>& toldKinds() {
    static std::set<std::pair<NoticeKind, std::string>> told;
    return told;
}

} // namespace

void tellPlayer(std::string_view text) {
    tellPlayer(NoticeKind::General, text);
}

void tellPlayer(NoticeKind kind, std::string_view text) {
    NoticeDisplay display;
    bool first = false;
    {
        std::lock_guard guard(noticeLock());
        if (CPlayerNoticeCapture* capture = currentCapture()) {
            capture->collected.emplace_back(text);
            return;
        }
        std::string line;
        line.reserve(NoticePrefix.size() + text.size() + 1);
        line.append(NoticePrefix).append(text).push_back('\n');
        writeStandardError(line);
        if (!currentDisplay()) {
            return;
        }
        // Kinds other than General are keyed with an empty text, so a second notice of such a kind
        // is not first even if its words differ.
        first =
            toldKinds().emplace(kind, kind == NoticeKind::General ? std::string(text) : std::string()).second;
        // Copied so that the call runs unlocked: the mutex is not recursive, and a display that
        // itself calls tellPlayer would deadlock.
        display = currentDisplay();
    }
    display(kind, text, first);
}

void setNoticeDisplay(NoticeDisplay display) {
    std::lock_guard guard(noticeLock());
    currentDisplay() = std::move(display);
    // For a new display every kind counts as first again.
    toldKinds().clear();
}

CPlayerNoticeCapture::CPlayerNoticeCapture() {
    std::lock_guard guard(noticeLock());
    previous = std::exchange(currentCapture(), this);
}

CPlayerNoticeCapture::~CPlayerNoticeCapture() {
    std::lock_guard guard(noticeLock());
    // Captures must end in reverse order of creation, or this reinstates a destroyed one.
    currentCapture() = previous;
}

std::vector<std::string> CPlayerNoticeCapture::notices() const {
    std::lock_guard guard(noticeLock());
    return collected;
}

} // namespace platform
