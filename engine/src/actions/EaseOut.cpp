#include "engine/actions/EaseOut.h"

#include "actions/CheckedRate.h"
#include "engine/actions/EaseIn.h"

#include <algorithm>
#include <cmath>

namespace engine {

EaseOut* EaseOut::create(FiniteAction* action, float rate) {
    return makeAutoreleased<EaseOut>(action, rate);
}

bool EaseOut::init(FiniteAction* action, float rate) {
    rate_ = checkedRate(rate, "EaseOut");
    return EaseAction::init(action);
}

EaseOut* EaseOut::clone() const {
    return create(clonedInner(), rate_);
}

FiniteAction* EaseOut::reverse() const {
    FiniteAction* back = reversedInner();
    return back ? EaseIn::create(back, rate_) : nullptr;
}

float EaseOut::ease(float t) const {
    // Powers of negative numbers have no value: a swing of an outer curve stops at the ends here.
    t = std::clamp(t, 0.0f, 1.0f);
    return 1 - std::pow(1 - t, rate_);
}

} // namespace engine
