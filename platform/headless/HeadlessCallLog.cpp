// The headless window system as tests read it: the call log and the state of
// windows, timers and the queue.

#include "platform/headless/HeadlessWindow.h"

namespace platform::headless {

// Records calls by name and argument text, and answers questions about windows, timers and the
// queue without adding to that record. The window queries look the handle up with find and give a
// neutral value when it is unknown, so a test can still ask about a window after its destruction.
// Of these queries, the queue length is the one that takes a lock.
void CHeadlessWindowSystem::log(std::string name, std::string args) {
    callLog.push_back({std::move(name), std::move(args)});
}

// An empty name set selects every record; otherwise the matching ones come back in call order.
std::vector<std::string> CHeadlessWindowSystem::callTexts(const std::set<std::string>& names) const {
    std::vector<std::string> texts;
    for (const CCallRecord& call : callLog) {
        if (names.empty() || names.count(call.name) != 0) {
            texts.push_back(call.text());
        }
    }
    return texts;
}

bool CHeadlessWindowSystem::isWindow(WindowHandle window) const {
    return find(window) != nullptr;
}

bool CHeadlessWindowSystem::isVisible(WindowHandle window) const {
    const CWindow* w = find(window);
    return w != nullptr && w->visible();
}

bool CHeadlessWindowSystem::isMinimized(WindowHandle window) const {
    const CWindow* w = find(window);
    return w != nullptr && w->minimized;
}

bool CHeadlessWindowSystem::isMaximized(WindowHandle window) const {
    const CWindow* w = find(window);
    return w != nullptr && w->maximized;
}

std::string CHeadlessWindowSystem::windowText(WindowHandle window) const {
    const CWindow* w = find(window);
    return w == nullptr ? std::string() : w->title;
}

std::optional<Rect> CHeadlessWindowSystem::windowRegion(WindowHandle window) const {
    const CWindow* w = find(window);
    return w == nullptr ? std::nullopt : w->region;
}

// Without WS_EX_LAYERED the stored alpha has no effect, so the window reads as fully opaque.
std::uint8_t CHeadlessWindowSystem::opacity(WindowHandle window) const {
    const CWindow* w = find(window);
    if (w == nullptr || (w->exStyle & WS_EX_LAYERED) == 0) {
        return 255;
    }
    return w->alpha;
}

Size CHeadlessWindowSystem::frameInsets(WindowHandle window) const {
    const CWindow* w = find(window);
    return w == nullptr ? Size{} : w->insets;
}

// The reference points into the window's record and must not be kept past the window's
// destruction.
const CSurface& CHeadlessWindowSystem::framebuffer(WindowHandle window) const {
    static const CSurface none;
    const CWindow* w = find(window);
    return w == nullptr ? none : w->framebuffer;
}

bool CHeadlessWindowSystem::timerExists(WindowHandle window, std::uintptr_t id) const {
    return timers.interval(window, id).has_value();
}

std::uint32_t CHeadlessWindowSystem::timerInterval(WindowHandle window, std::uintptr_t id) const {
    return timers.interval(window, id).value_or(0);
}

std::size_t CHeadlessWindowSystem::queuedMessages() const {
    std::lock_guard<std::mutex> guard(queueLock);
    return queue.size();
}

// Windows are keyed by ids that only grow, so the last entry is the newest window still alive.
WindowHandle CHeadlessWindowSystem::lastWindow() const {
    return windows.empty() ? nullptr : windows.rbegin()->second->handle;
}

} // namespace platform::headless
