/*
 * Replays recorded sessions through CMciNoticeOrder, which decides whether a device's notice
 * reaches the program. Each recording is a list of steps; the test makes the matching call for
 * each step and compares the answer where there is one. The device gives one notice per play, in
 * the order of the plays and possibly late, so a play that was cut still has a notice to come, and
 * that one must be dropped.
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
struct Step {
    // Cut comes before the new Start when a play is restarted, and stands alone for a stop.
    enum Kind { Start, Cut, Device, Clear } kind;
    WParam outcome = 0;  // Device: the device's notice
    bool answer = false; // Cut: a play was running; Device: the notice is passed on
};

struct Recording {
    const char* name;
    std::vector<Step> steps;
};

constexpr WParam Successful = MCI_NOTIFY_SUCCESSFUL;
constexpr WParam Superseded = MCI_NOTIFY_SUPERSEDED;
constexpr WParam Aborted = MCI_NOTIFY_ABORTED;
constexpr WParam Failure = MCI_NOTIFY_FAILURE;

// The order of notices a sequencer gives: one per play started with notification, posted
// later, in the order of the plays.
const std::vector<Recording> recordings = {
    {"a song played to its end", {{Step::Start}, {Step::Device, Successful, true}}},
    {"a song played to its end twice",
     {{Step::Start}, {Step::Device, Successful, true}, {Step::Start}, {Step::Device, Successful, true}}},
    {"a restart while playing: the device's late superseded notice is dropped",
     {{Step::Start},
      {Step::Cut, 0, true},
      {Step::Start},
      {Step::Device, Superseded, false},
      {Step::Device, Successful, true}}},
    {"a restart after the end was posted but before it was read: the stale end is dropped",
     {{Step::Start},
      {Step::Cut, 0, true},
      {Step::Start},
      {Step::Device, Successful, false},
      {Step::Device, Successful, true}}},
    {"a stop: the device's aborted notice is dropped, and a stop with nothing running cuts nothing",
     {{Step::Start}, {Step::Cut, 0, true}, {Step::Device, Aborted, false}, {Step::Cut, 0, false}}},
    {"a failing play is passed on", {{Step::Start}, {Step::Device, Failure, true}}},
    {"three restarts in a row: only the last play reports",
     {{Step::Start},
      {Step::Cut, 0, true},
      {Step::Start},
      {Step::Cut, 0, true},
      {Step::Start},
      {Step::Device, Superseded, false},
      {Step::Device, Superseded, false},
      {Step::Device, Successful, true}}},
    {"a notice with no play behind it is dropped",
     {{Step::Device, Successful, false},
      {Step::Start},
      {Step::Device, Successful, true},
      {Step::Device, Successful, false}}},
    {"a closed device forgets its plays",
     {{Step::Start},
      {Step::Clear},
      {Step::Device, Aborted, false},
      {Step::Start},
      {Step::Device, Successful, true}}},
};

// The outcome alone cannot decide. In the stale-end recording two successful notices arrive after
// a cut and a new start: the first belongs to the cut play and is dropped, the second to the
// running one and is passed on.
TEST(MciNoticeOrder, RecordedSequencesPassOnOnlyTheNoticesOfTheRunningPlay) {
    for (const Recording& recording : recordings) {
        SCOPED_TRACE(recording.name);
        // A fresh object for each recording, so plays still awaiting a notice do not affect the
        // next one.
        CMciNoticeOrder order;
        for (std::size_t i = 0; i < recording.steps.size(); ++i) {
            const Step& step = recording.steps[i];
            switch (step.kind) {
            case Step::Start:
                order.started();
                break;
            case Step::Cut:
                // A mismatch does not stop the replay, so later steps are still checked.
                EXPECT_EQ(order.cut(), step.answer) << "step " << i;
                break;
            case Step::Device:
                EXPECT_EQ(order.deviceNotice(step.outcome), step.answer) << "step " << i;
                break;
            case Step::Clear:
                // After this, a late notice of an earlier play finds no play behind it and is
                // dropped, and the next start begins anew.
                order.clear();
                break;
            }
        }
    }
}

} // namespace
