/*
 * FramePacer is fed display timestamps in seconds, and each tick() answers with the time to step
 * the game, or 0 when no frame is due. Simulated displays check the frame count and the sum of the
 * steps over ten seconds; single ticks check the start and a long stall.
 */
#include "common/FramePacer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr double Frame = 1.0 / 60;
constexpr double Longest = 1.0 / 15;

struct Paced {
    int frames = 0;
    double stepped = 0;
    std::vector<double> steps;
};

// Ticks a display of the given rate for some seconds, with a little jitter as real display timestamps have.
Paced runDisplay(double hertz, double seconds) {
    // One pacer serves the whole run, as it keeps its timing from tick to tick. The first tick has
    // no jitter, later ones are 0.3 ms late or 0.2 ms early.
    FramePacer pacer(Frame, Longest);
    Paced paced;
    int ticks = static_cast<int>(hertz * seconds);
    for (int i = 0; i <= ticks; ++i) {
        double jitter = (i % 3 == 0 ? 0.0003 : -0.0002);
        double step = pacer.tick(i / hertz + (i > 0 ? jitter : 0));
        if (step > 0) {
            ++paced.frames;
            paced.stepped += step;
            paced.steps.push_back(step);
        }
    }
    return paced;
}

TEST(FramePacer, HoldsSixtyFramesASecondOnFasterAndEqualDisplays) {
    for (double hertz : {60.0, 75.0, 90.0, 120.0, 144.0, 165.0, 240.0}) {
        Paced paced = runDisplay(hertz, 10);
        EXPECT_NEAR(paced.frames, 600, 1) << hertz << " Hz";
        for (double step : paced.steps) {
            ASSERT_DOUBLE_EQ(step, Frame) << hertz << " Hz";
        }
    }
}

TEST(FramePacer, ASlowerDisplayGetsLongerStepsThatKeepTheGameOnTime) {
    // Even at 20 Hz a step of 1/20 second is under the limit of 1/15, so no time is cut off and
    // the steps still add up to ten seconds.
    for (double hertz : {30.0, 50.0, 20.0}) {
        Paced paced = runDisplay(hertz, 10);
        EXPECT_NEAR(paced.frames, hertz * 10, 1) << hertz << " Hz";
        EXPECT_NEAR(paced.stepped, 10, 0.05) << hertz << " Hz";
    }
}

TEST(FramePacer, AStallIsOneStepNoLongerThanTheLongest) {
    FramePacer pacer(Frame, Longest);
    pacer.tick(0);
    pacer.tick(Frame);
    EXPECT_DOUBLE_EQ(pacer.tick(Frame + 3.0), Longest);
    EXPECT_EQ(pacer.tick(Frame + 3.0 + 0.001), 0);
    // Counting starts anew at the stalled tick: one frame later an ordinary step is due, and the
    // rest of the three seconds is not made up.
    EXPECT_DOUBLE_EQ(pacer.tick(Frame * 2 + 3.0), Frame);
}

TEST(FramePacer, TheFirstTickDrawsAFrame) {
    FramePacer pacer(Frame, Longest);
    // The first timestamp may be any number; it gives one normal step, not 12.5 seconds.
    EXPECT_DOUBLE_EQ(pacer.tick(12.5), Frame);
}

} // namespace
