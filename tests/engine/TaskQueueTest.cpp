/*
 * Checks how a queue of calls is drained frame by frame under a time budget, and how repeated
 * warnings are thinned out. Calls are pushed with a name, then runFor runs them in order until the
 * budget is spent, leaving the rest for the next runFor. Most tests hand in a clock that the
 * queued calls move themselves, so the results don't depend on the machine's speed.
 */
#include "engine/app/TaskQueue.h"

#include "PlatformLogRecorder.h"
#include "engine/base/ThrottledWarning.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::TaskQueue;
using engine::ThrottledWarning;
using platformtest::PlatformLogRecorder;
using namespace std::chrono_literals;

namespace {

// A clock that only moves when a test moves it, so a budget is spent by the tasks' own steps.
class StepClock {
public:
    // The returned function keeps a pointer to this object, so the StepClock must outlive whatever
    // reads it; the tests declare it first for that reason.
    TaskQueue::Clock clock() {
        return [this] { return now_; };
    }
    void advance(std::chrono::nanoseconds by) { now_ += by; }

private:
    std::chrono::steady_clock::time_point now_{};
};

} // namespace

TEST(TaskQueue, ABudgetSpentLeavesTheRestFirstInLineForTheNextFrameInOrder) {
    StepClock time;
    TaskQueue queue(100, time.clock());
    std::vector<int> ran;
    for (int i = 0; i < 8; ++i) {
        queue.push("call", [&, i] {
            ran.push_back(i);
            time.advance(1ms);
            if (i == 1) {
                // Queued while six older calls still wait, so it must run after 7 even though it
                // arrives in the first frame.
                queue.push("call", [&] { ran.push_back(100); }); // arrives during the frame
            }
        });
    }
    queue.runFor(3ms);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    // Calls 3 to 7 are left, plus the one that arrived during the frame.
    EXPECT_EQ(queue.size(), 6u);
    queue.runFor(3ms);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    queue.runFor(1h);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 100}));
    EXPECT_EQ(queue.size(), 0u);
}

TEST(TaskQueue, AFrameRunsOneCallAtLeastAndOnlyThoseWaitingWhenItBegan) {
    StepClock time;
    TaskQueue queue(100, time.clock());
    int ran = 0;
    // A named std::function, captured by reference, lets the call queue itself again.
    std::function<void()> again = [&] {
        ++ran;
        time.advance(1s);
        queue.push("call", again);
    };
    queue.push("call", again);
    // A zero budget still runs one call, or a slow frame could stall the queue for good.
    queue.runFor(0ns);
    EXPECT_EQ(ran, 1);
    queue.push("quick", [&] { ++ran; });
    queue.runFor(1h);
    EXPECT_EQ(ran, 3) << "a call that queues another leaves it for the next frame";
    EXPECT_EQ(queue.size(), 1u);
}

TEST(TaskQueue, ASampleLeftForTheNextFrameGivesWayToANewerOne) {
    StepClock time;
    TaskQueue queue(100, time.clock());
    std::vector<std::string> ran;
    queue.push("touch", [&] {
        ran.push_back("touch");
        time.advance(1s);
        // The last argument marks a sample: this push removes the waiting "old sample" and joins
        // the end, behind "key".
        queue.push(
            "acceleration", [&] { ran.push_back("new sample"); }, true);
    });
    queue.push(
        "acceleration", [&] { ran.push_back("old sample"); }, true);
    queue.push("key", [&] { ran.push_back("key"); });
    queue.runFor(1ms);
    queue.runFor(1h);
    EXPECT_EQ(ran, (std::vector<std::string>{"touch", "key", "new sample"}));
}

TEST(TaskQueue, CallsBeyondTheLimitAreDroppedWithOneLinePerRun) {
    TaskQueue queue(3);
    PlatformLogRecorder log;
    int ran = 0;
    for (int i = 0; i < 10; ++i) {
        queue.push("touch", [&] { ++ran; });
    }
    EXPECT_EQ(queue.size(), 3u);
    queue.runFor(1h);
    queue.push("touch", [&] { ++ran; });
    for (int i = 0; i < 5; ++i) {
        // One "touch" already waits, so two of these fit and three are dropped: 3 + 1 + 2 calls
        // run in all.
        queue.push("shareSuccess", [&] { ++ran; });
    }
    queue.runFor(1h);
    EXPECT_EQ(ran, 6);
    ASSERT_EQ(log.problems().size(), 2u);
    EXPECT_NE(log.problems()[1].find("shareSuccess"), std::string::npos) << log.problems()[1];
}

TEST(ThrottledWarning, LogsAtOnceThenOnceASecondWithTheCount) {
    StepClock time;
    ThrottledWarning warning("touches at a position that is not a number", time.clock());
    PlatformLogRecorder log;
    struct Step {
        std::chrono::milliseconds after;
        int times;
        std::size_t lines;
    };
    // The second line comes exactly 1000 ms after the first and counts what was held back since:
    // 500 + 1 + 1 = 502.
    const Step steps[] = {{0ms, 1, 1}, {10ms, 500, 1}, {989ms, 1, 1}, {1ms, 1, 2}, {2s, 1, 3}};
    for (const Step& step : steps) {
        time.advance(step.after);
        for (int i = 0; i < step.times; ++i) {
            warning.happened();
        }
        EXPECT_EQ(log.problems().size(), step.lines);
    }
    ASSERT_EQ(log.problems().size(), 3u);
    EXPECT_NE(log.problems()[0].find("touches at a position that is not a number ignored: 1 "),
              std::string::npos)
        << log.problems()[0];
    EXPECT_NE(log.problems()[1].find(": 502 since"), std::string::npos) << log.problems()[1];
    EXPECT_NE(log.problems()[2].find(": 1 since"), std::string::npos) << log.problems()[2];
}
