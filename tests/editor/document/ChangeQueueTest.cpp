// The queue of cells a script changed: queued only while recording, never from inside its own
// append, worked off and stopped in one step.
#include "ChangeQueue.h"

#include <gtest/gtest.h>

using namespace ql::kelmo;

namespace {

TEST(ChangeQueue, QueuesOnlyWhileRecordingAndNotFromItsOwnAppend)
{
    struct Case {
        const char* name;
        bool recording;
        bool queued;
    };
    for (const Case& c : { Case { "off: changes are data", false, false }, Case { "recording", true, true } }) {
        SCOPED_TRACE(c.name);
        TChangeQueue queue;
        if (c.recording)
            queue.StartRecording();
        int also = 0;
        TQueueState inside = TQueueState::Off;
        const bool appended = queue.Append(3, 12, [&] {
            ++also;
            inside = queue.State();
            // What marking the document changes in turn is not queued again.
            EXPECT_FALSE(queue.Append(7, 7, [&] { ++also; }));
        });
        EXPECT_EQ(appended, c.queued);
        EXPECT_EQ(also, c.queued ? 1 : 0);
        EXPECT_EQ(inside, c.queued ? TQueueState::Appending : TQueueState::Off);
        EXPECT_EQ(
            queue.Entries(), c.queued ? QStringList({ QStringLiteral("3"), QStringLiteral("12") }) : QStringList());
        EXPECT_EQ(queue.State(), c.recording ? TQueueState::Recording : TQueueState::Off);
    }
}

TEST(ChangeQueue, FinishEmptiesTheQueueAndStopsRecording)
{
    TChangeQueue queue;
    queue.StartRecording();
    queue.StartRecording();
    ASSERT_TRUE(queue.Append(1, 2, [] {}));
    ASSERT_TRUE(queue.Append(1, 2, [] {}));
    EXPECT_EQ(queue.Entries().size(), 4);
    queue.Finish();
    EXPECT_TRUE(queue.Entries().isEmpty());
    EXPECT_FALSE(queue.IsRecording());
    EXPECT_FALSE(queue.Append(1, 2, [] {}));

    // Stopped from inside an append: the queue stays stopped.
    queue.StartRecording();
    EXPECT_TRUE(queue.Append(5, 6, [&] { queue.Finish(); }));
    EXPECT_EQ(queue.State(), TQueueState::Off);
}

} // namespace
