#include "common/FramePacer.h"

#include <algorithm>

double FramePacer::tick(double now) {
    if (last_ < 0) {
        last_ = now;
        return interval_;
    }
    owed_ += std::max(0.0, now - last_);
    last_ = now;
    // Display ticks jitter around their period: a frame falls due a little early rather than a tick late.
    double slack = interval_ / 4;
    if (owed_ < interval_ - slack) {
        return 0;
    }
    if (owed_ < 2 * interval_ - slack) {
        owed_ -= interval_;
        return interval_;
    }
    // A display slower than the game, or a stall: one longer step, as the desktop takes.
    double step = std::min(owed_, longest_);
    owed_ = 0;
    return step;
}
