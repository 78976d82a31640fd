/*
 * Queues started plays and marks the cut ones, so that their late notices are swallowed.
 */
#include "platform/audio/MciNoticeOrder.h"

namespace platform {

void CMciNoticeOrder::started() {
    awaiting.push_back(false);
}

bool CMciNoticeOrder::cut() {
    if (awaiting.empty() || awaiting.back()) {
        return false;
    }
    awaiting.back() = true;
    return true;
}

bool CMciNoticeOrder::deviceNotice(WParam) {
    if (awaiting.empty()) {
        return false;
    }
    // The entry goes even when cut, keeping later notices paired with their plays.
    const bool wasCut = awaiting.front();
    awaiting.pop_front();
    return !wasCut;
}

void CMciNoticeOrder::clear() {
    awaiting.clear();
}

} // namespace platform
