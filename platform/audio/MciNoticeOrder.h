#pragma once

#include <deque>

#include "platform/window/WindowTypes.h"

namespace platform {

// Pairs a music device's notices with the plays that caused them. A device that reports by
// notices posts exactly one for every play started with notification, some time later:
// MCI_NOTIFY_SUCCESSFUL at its end, MCI_NOTIFY_FAILURE on an error, MCI_NOTIFY_SUPERSEDED or
// MCI_NOTIFY_ABORTED when a later command cut it short. The player reports a play it cuts
// short itself, at once; the device's late notice of such a play, and of a play that had just
// ended when it was cut, must not follow. Notices arrive in the order of their plays.
class CMciNoticeOrder {
public:
    // A play with notification has started.
    void started();
    // Ends the running play on the caller's command; true when one was running (the caller
    // then reports it as superseded or aborted).
    bool cut();
    // A notice from the device: true when it is to be passed on, false when it belongs to a
    // play that was already reported or to none.
    bool deviceNotice(WParam outcome);
    // Forgets every play (the device was closed; none of its notices will come).
    void clear();

private:
    // Plays whose device notice has not come yet, oldest first: whether each was cut.
    std::deque<bool> awaiting;
};

} // namespace platform
