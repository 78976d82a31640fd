/*
 * Sends each notice to the debug output and shows some of them in message boxes. The constructor
 * registers a callback into notice, which drops, queues or shows the text; setOwner later empties
 * the queue through show.
 */
#include "game/NoticeBoxes.h"

#include "game/GameTitles.h"
#include "platform/os/DebugOutput.h"
#include "platform/window/WindowStyles.h"
#include "platform/window/WindowSystem.h"

CNoticeBoxes::CNoticeBoxes() {
    platform::setNoticeDisplay(
        [this](platform::NoticeKind kind, std::string_view text, bool first) { notice(kind, text, first); });
}

CNoticeBoxes::~CNoticeBoxes() {
    // The callback holds this object's address, so it is removed first; the flush below then shows
    // what is still waiting.
    platform::setNoticeDisplay({});
    setOwner(nullptr);
}

void CNoticeBoxes::setOwner(platform::WindowHandle window) {
    owner = window;
    ownerKnown = true;
    // A box's own loop may bring further notices, which then join the list being shown.
    while (!waiting.empty()) {
        // Copied and removed before the box opens, because notices arriving meanwhile may
        // reallocate the vector.
        const std::string text = waiting.front();
        waiting.erase(waiting.begin());
        show(text);
    }
}

void CNoticeBoxes::notice(platform::NoticeKind, std::string_view text, bool first) {
    platform::outputDebugString(std::string(platform::NoticePrefix) + std::string(text) + "\n");
    if (!first || std::this_thread::get_id() != uiThread) {
        return;
    }
    if (!ownerKnown) {
        waiting.emplace_back(text);
    } else {
        show(std::string(text));
    }
}

void CNoticeBoxes::show(const std::string& text) {
    if (platform::hasWindowSystem()) {
        platform::windowSystem().messageBox(owner, text, ProgramTitle,
                                            platform::MB_OK | platform::MB_ICONWARNING);
    }
}
