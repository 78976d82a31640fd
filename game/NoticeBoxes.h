#pragma once

#include <string>
#include <thread>
#include <vector>

#include "platform/os/PlayerNotice.h"
#include "platform/window/WindowTypes.h"

// The player's notices in message boxes, for a system whose programs start without a console
// (Windows): the first notice of each kind in a run is shown in a box owned by the game window,
// and every notice goes to the debug output too. Notices told before the window exists wait for
// it; those still waiting when the object goes (no window was made) are shown without an
// owner. Boxes are shown on the thread that made the object only: notices of other threads go
// to the debug output alone. One object at a time; it sets the notice display while it lives.
class CNoticeBoxes {
public:
    CNoticeBoxes();
    ~CNoticeBoxes();
    CNoticeBoxes(const CNoticeBoxes&) = delete;
    CNoticeBoxes& operator=(const CNoticeBoxes&) = delete;

    // The window the boxes belong to from now on, null once it is gone; the waiting notices are
    // shown at once.
    void setOwner(platform::WindowHandle window);

private:
    void notice(platform::NoticeKind kind, std::string_view text, bool first);
    void show(const std::string& text);

    std::thread::id uiThread = std::this_thread::get_id();
    platform::WindowHandle owner = nullptr;
    bool ownerKnown = false;
    std::vector<std::string> waiting;
};
