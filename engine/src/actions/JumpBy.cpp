/*
 * Moves a node by an offset while adding hops to its height. initJump holds the checks shared with
 * JumpTo, and followPath puts each point on the node.
 */
#include "engine/actions/JumpBy.h"

#include "actions/CheckedDuration.h"
#include "engine/base/Log.h"

#include <cmath>

namespace engine {

JumpBy* JumpBy::create(float duration, Point delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, Point delta, float height, int jumps) {
    delta_ = delta;
    return initJump("JumpBy", duration, height, jumps);
}

bool JumpBy::initJump(const char* name, float duration, float height, int jumps) {
    setDuration(checkedDuration(duration, name));
    height_ = height;
    if (!std::isfinite(height)) {
        Log::warning(
            Log::format("%s: height %g is not usable, no hop taken", name, static_cast<double>(height)));
        height_ = 0;
    }
    jumps_ = jumps;
    if (jumps < 0) {
        Log::warning(Log::format("%s: %d jumps is not usable, no hop taken", name, jumps));
        jumps_ = 0;
    }
    return true;
}

void JumpBy::startOn(Node* target) {
    PositionAction::startOn(target);
    end_ = startPosition() + delta_;
}

void JumpBy::update(float t) {
    if (t == 1) {
        followPath(end_);
        return;
    }
    // The whole part counts finished hops and the fraction is the place within the current one: 2
    // jumps at t = 0.25 give 0.5, the top of the first. With 0 jumps the path is a straight line.
    float phase = t * static_cast<float>(jumps_);
    float frac = phase - std::floor(phase);
    // A parabola that is 0 at both ends of a hop and height_ in the middle; a height of 50 at a
    // quarter gives 37.5.
    float hop = height_ * 4 * frac * (1 - frac);
    followPath(startPosition() + delta_ * t + Point(0, hop));
}

JumpBy* JumpBy::clone() const {
    return create(getDuration(), delta_, height_, jumps_);
}

JumpBy* JumpBy::reverse() const {
    // Only the offset is negated, so the hops still go the same way.
    return create(getDuration(), Point() - delta_, height_, jumps_);
}

} // namespace engine
