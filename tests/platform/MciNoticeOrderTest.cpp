/*
 * Replays recorded sessions against CMciNoticeOrder, which decides whether a notice from the
 * device is passed on or dropped. A session is a list of steps: started() for a new play, cut()
 * when the player ends one early, deviceNotice() when the device reports, clear() when the device
 * is closed. A notice carries no mark of its play, so the order of the calls is what ties the two
 * together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/MciNoticeOrder.h"
#include "platform/window/WindowMessages.h"

using namespace platform;

namespace {

// One step of a recorded session with a sequencer: what the player did or what the device
// posted, and what the order answered.
struct CStep {
    // Start and Clear steps use neither of the fields below.
    enum Kind { Start, Cut, Device, Clear } kind;
    WParam outcome = 0;  // Device: the device's notice
    bool answer = false; // Cut: a play was running; Device: the notice is passed on
};

struct CRecording {
    const char* name;
    std::vector<CStep> steps;
};

constexpr WParam Successful = MCI_NOTIFY_SUCCESSFUL;
constexpr WParam Superseded = MCI_NOTIFY_SUPERSEDED;
constexpr WParam Aborted = MCI_NOTIFY_ABORTED;
constexpr WParam Failure = MCI_NOTIFY_FAILURE;

// The order of notices a sequencer gives: one per play started with notification, posted
// later, in the order of the plays.
const std::vector<CRecording> recordings = {
    {"a song played to its end", {{CStep::Start}, {CStep::Device, Successful, true}}},
    {"a song played to its end twice",
     {{CStep::Start}, {CStep::Device, Successful, true}, {CStep::Start}, {CStep::Device, Successful, true}}},
    {"a restart while playing: the device's late superseded notice is dropped",
     {{CStep::Start},
      {CStep::Cut, 0, true},
      {CStep::Start},
      {CStep::Device, Superseded, false},
      {CStep::Device, Successful, true}}},
    {"a restart after the end was posted but before it was read: the stale end is dropped",
     {{CStep::Start},
      {CStep::Cut, 0, true},
      {CStep::Start},
      {CStep::Device, Successful, false},
      {CStep::Device, Successful, true}}},
    {"a stop: the device's aborted notice is dropped, and a stop with nothing running cuts nothing",
     {{CStep::Start}, {CStep::Cut, 0, true}, {CStep::Device, Aborted, false}, {CStep::Cut, 0, false}}},
    {"a failing play is passed on", {{CStep::Start}, {CStep::Device, Failure, true}}},
    {"three restarts in a row: only the last play reports",
     {{CStep::Start},
      {CStep::Cut, 0, true},
      {CStep::Start},
      {CStep::Cut, 0, true},
      {CStep::Start},
      {CStep::Device, Superseded, false},
      {CStep::Device, Superseded, false},
      {CStep::Device, Successful, true}}},
    {"a notice with no play behind it is dropped",
     {{CStep::Device, Successful, false},
      {CStep::Start},
      {CStep::Device, Successful, true},
      {CStep::Device, Successful, false}}},
    {"a closed device forgets its plays",
     {{CStep::Start},
      {CStep::Clear},
      {CStep::Device, Aborted, false},
      {CStep::Start},
      {CStep::Device, Successful, true}}},
};

TEST(MciNoticeOrder, RecordedSequencesPassOnOnlyTheNoticesOfTheRunningPlay) {
    for (const CRecording& recording : recordings) {
        SCOPED_TRACE(recording.name);
        // A new order for each recording, so plays still awaiting their notice do not carry over
        // into the next one.
        CMciNoticeOrder order;
        for (std::size_t i = 0; i < recording.steps.size(); ++i) {
            const CStep& step = recording.steps[i];
            switch (step.kind) {
            case CStep::Start:
                order.started();
                break;
            case CStep::Cut:
                // In the stop recording the first cut ends the running play and answers true; the
                // second finds none running and answers false.
                EXPECT_EQ(order.cut(), step.answer) << "step " << i;
                break;
            case CStep::Device:
                // Notices are matched to plays by order, not by outcome. After start, cut, start,
                // the first notice belongs to the cut play and is dropped even if it says
                // successful; the second belongs to the running play and is passed on.
                EXPECT_EQ(order.deviceNotice(step.outcome), step.answer) << "step " << i;
                break;
            case CStep::Clear:
                // Plays from before this call no longer count: a late aborted notice is dropped,
                // and the next play's notice is not mistaken for an old one.
                order.clear();
                break;
            }
        }
    }
}

} // namespace
