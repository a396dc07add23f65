/*
 * Plays an animation on a sprite by turning progress into a frame index. init works out where each
 * frame ends as a fraction of one pass, and update looks the progress up there and changes the
 * picture only when the index differs from the last one shown.
 */
#include "engine/actions/Animate.h"

#include "actions/TimeSlack.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Equals no real index, so the first update after a start sets a picture even for frame 0.
constexpr std::size_t nothingShown = static_cast<std::size_t>(-1);
}

Animate* Animate::create(Animation* animation) {
    return makeAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) {
        Log::warning("Animate: no animation to play");
        return true;
    }
    animation_ = animation;
    setDuration(animation->duration());
    float total = animation->totalUnits();
    float reached = 0;
    for (const auto& frame : animation->frames()) {
        reached += frame.delayUnits;
        // Delays of 1, 1 and 2 units give the ends 0.25, 0.5 and 1.
        ends_.push_back(total > 0 ? reached / total : 1);
    }
    return true;
}

void Animate::startOn(Node* target) {
    FiniteAction::startOn(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    shown_ = nothingShown;
    if (!sprite_ && animation_) {
        Log::warning("Animate: the node is not a sprite, nothing to animate");
    }
}

void Animate::update(float t) {
    if (!sprite_ || !target_ || ends_.empty()) {
        return;
    }
    std::size_t index = frameAt(t);
    if (index != shown_) {
        shown_ = index;
        sprite_->setFrame(animation_->frames()[index].picture.get());
    }
}

std::size_t Animate::frameAt(float t) const {
    // The end must be caught here: a whole number of passes has the fraction 0 and would show the
    // first frame again. A zero duration would be a division by zero below.
    if (t >= 1 || getDuration() <= 0) {
        return ends_.size() - 1;
    }
    float loops = static_cast<float>(animation_->loops());
    // Leaving the slack aside, 2 loops at t = 0.75 give 1.5 passes, half way through the second.
    float passes = t * loops + timeSlack(getDuration()) * loops / getDuration();
    float withinPass = passes - std::floor(passes);
    // Finds the first end beyond the point reached, so a point exactly on a boundary already
    // belongs to the next frame.
    auto it = std::upper_bound(ends_.begin(), ends_.end(), withinPass);
    return std::min(static_cast<std::size_t>(it - ends_.begin()), ends_.size() - 1);
}

void Animate::stop() {
    sprite_ = nullptr;
    FiniteAction::stop();
}

Animate* Animate::clone() const {
    return create(animation_.get());
}

Animate* Animate::reverse() const {
    if (!animation_) {
        return create(nullptr);
    }
    std::vector<Animation::Frame> frames(animation_->frames().rbegin(), animation_->frames().rend());
    return create(Animation::create(frames, animation_->delayUnit(), animation_->loops()));
}

} // namespace engine
