#include "engine/actions/EaseInOut.h"

#include "actions/CheckedRate.h"

#include <algorithm>
#include <cmath>

namespace engine {

EaseInOut* EaseInOut::create(FiniteAction* action, float rate) {
    return makeAutoreleased<EaseInOut>(action, rate);
}

bool EaseInOut::init(FiniteAction* action, float rate) {
    rate_ = checkedRate(rate, "EaseInOut");
    return EaseAction::init(action);
}

EaseInOut* EaseInOut::clone() const {
    return create(clonedInner(), rate_);
}

EaseInOut* EaseInOut::reverse() const {
    FiniteAction* back = reversedInner();
    return back ? EaseInOut::create(back, rate_) : nullptr;
}

float EaseInOut::ease(float t) const {
    // Powers of negative numbers have no value: a swing of an outer curve stops at the ends here.
    t = std::clamp(t, 0.0f, 1.0f);
    if (t < 0.5f) {
        return 0.5f * std::pow(2 * t, rate_);
    }
    return 1 - 0.5f * std::pow(2 * (1 - t), rate_);
}

} // namespace engine
