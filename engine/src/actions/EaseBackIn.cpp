/*
 * Eases with a cubic that first dips below 0, so the action backs up a little before it moves
 * ahead.
 */
#include "engine/actions/EaseBackIn.h"

#include "engine/actions/EaseBackOut.h"

#include <cmath>

namespace engine {

EaseBackIn* EaseBackIn::create(FiniteAction* action) {
    return makeAutoreleased<EaseBackIn>(action);
}

EaseBackIn* EaseBackIn::clone() const {
    return create(clonedInner());
}

FiniteAction* EaseBackIn::reverse() const {
    FiniteAction* back = reversedInner();
    return back ? EaseBackOut::create(back) : nullptr;
}

float EaseBackIn::ease(float t) const {
    constexpr float overshoot = 1.70158f;
    // At t = 0.5 this is 0.25 * (1.351 - 1.702), about -0.088.
    return t * t * ((overshoot + 1) * t - overshoot);
}

} // namespace engine
