#include "engine/actions/EaseIn.h"

#include "actions/CheckedRate.h"
#include "engine/actions/EaseOut.h"

#include <algorithm>
#include <cmath>

namespace engine {

EaseIn* EaseIn::create(FiniteAction* action, float rate) {
    return makeAutoreleased<EaseIn>(action, rate);
}

bool EaseIn::init(FiniteAction* action, float rate) {
    rate_ = checkedRate(rate, "EaseIn");
    return EaseAction::init(action);
}

EaseIn* EaseIn::clone() const {
    return create(clonedInner(), rate_);
}

FiniteAction* EaseIn::reverse() const {
    FiniteAction* back = reversedInner();
    return back ? EaseOut::create(back, rate_) : nullptr;
}

float EaseIn::ease(float t) const {
    // Powers of negative numbers have no value: a swing of an outer curve stops at the ends here.
    t = std::clamp(t, 0.0f, 1.0f);
    return std::pow(t, rate_);
}

} // namespace engine
