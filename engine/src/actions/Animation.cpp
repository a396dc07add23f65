/*
 * Holds pictures with their delays, a delay unit and a loop count, and derives the playing time
 * from them. Unusable numbers are replaced with a warning; init does not fail over them.
 */
#include "engine/actions/Animation.h"

#include "engine/base/Log.h"

#include <cmath>

namespace engine {

Animation* Animation::create(float delayUnit, int loops) {
    return makeAutoreleased<Animation>(delayUnit, loops);
}

Animation* Animation::create(const std::vector<Frame>& frames, float delayUnit, int loops) {
    return makeAutoreleased<Animation>(frames, delayUnit, loops);
}

bool Animation::init(float delayUnit, int loops) {
    delayUnit_ = delayUnit;
    if (!std::isfinite(delayUnit) || delayUnit < 0) {
        Log::warning(
            Log::format("Animation: delay unit %g is not usable, 0 taken", static_cast<double>(delayUnit)));
        delayUnit_ = 0;
    }
    loops_ = loops;
    if (loops < 1) {
        Log::warning(Log::format("Animation: %d loops is not usable, 1 taken", loops));
        loops_ = 1;
    }
    return true;
}

bool Animation::init(const std::vector<Frame>& frames, float delayUnit, int loops) {
    // Going through addFrame checks each delay and counts it in totalUnits_, which duration relies
    // on instead of adding up the frames.
    for (const Frame& frame : frames) {
        addFrame(frame.picture.get(), frame.delayUnits);
    }
    return init(delayUnit, loops);
}

void Animation::addFrame(SpriteFrame* picture, float delayUnits) {
    if (!std::isfinite(delayUnits) || delayUnits < 0) {
        Log::warning(
            Log::format("Animation: %g delay units is not usable, 0 taken", static_cast<double>(delayUnits)));
        delayUnits = 0;
    }
    frames_.push_back({picture, delayUnits});
    totalUnits_ += delayUnits;
}

float Animation::duration() const {
    // Frames of 1, 1 and 2 units with a delay unit of 0.1 and 2 loops last 4 * 0.1 * 2 = 0.8.
    return totalUnits_ * delayUnit_ * static_cast<float>(loops_);
}

} // namespace engine
