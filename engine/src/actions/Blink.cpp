/*
 * Switches a node's visibility back and forth over the duration. The visibility found at the start
 * is put back at the end, or by stop if the blink is cut short.
 */
#include "engine/actions/Blink.h"

#include "actions/CheckedDuration.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

Blink* Blink::create(float duration, int times) {
    return makeAutoreleased<Blink>(duration, times);
}

bool Blink::init(float duration, int times) {
    setDuration(checkedDuration(duration, "Blink"));
    times_ = times;
    if (times < 0) {
        Log::warning(Log::format("Blink: %d blinks is not usable, none taken", times));
        times_ = 0;
    }
    return true;
}

void Blink::startOn(Node* target) {
    FiniteAction::startOn(target);
    wasVisible_ = target->isVisible();
    // Stays set until update reaches the end, so that stop does not overwrite a visibility the
    // game chose after the blink had finished.
    restorePending_ = true;
}

void Blink::update(float t) {
    if (!target_) {
        return;
    }
    if (t >= 1) {
        target_->setVisible(wasVisible_);
        restorePending_ = false;
        return;
    }
    if (t <= 0 || times_ == 0) {
        target_->setVisible(wasVisible_);
        return;
    }
    // With 2 blinks, t = 0.1 gives phase 0.2, which shows the opposite of the starting visibility,
    // and t = 0.3 gives 0.6, which shows the starting one.
    float phase = t * static_cast<float>(times_);
    bool firstHalf = phase - std::floor(phase) < 0.5f;
    target_->setVisible(firstHalf ? !wasVisible_ : wasVisible_);
}

void Blink::stop() {
    // Only the plain node setter: a dying node stops its actions from its destructor.
    if (target_ && restorePending_) {
        target_->setVisible(wasVisible_);
    }
    restorePending_ = false;
    FiniteAction::stop();
}

Blink* Blink::clone() const {
    return create(getDuration(), times_);
}

} // namespace engine
