/*
 * Eases with a cubic that runs past 1 and then settles back, the mirror image of EaseBackIn.
 */
#include "engine/actions/EaseBackOut.h"

#include "engine/actions/EaseBackIn.h"

#include <cmath>

namespace engine {

EaseBackOut* EaseBackOut::create(FiniteAction* action) {
    return makeAutoreleased<EaseBackOut>(action);
}

EaseBackOut* EaseBackOut::clone() const {
    return create(clonedInner());
}

FiniteAction* EaseBackOut::reverse() const {
    FiniteAction* back = reversedInner();
    return back ? EaseBackIn::create(back) : nullptr;
}

float EaseBackOut::ease(float t) const {
    constexpr float overshoot = 1.70158f;
    float u = t - 1;
    // At t = 0.5, u is -0.5 and the result is 0.25 * (-1.351 + 1.702) + 1, about 1.088.
    return u * u * ((overshoot + 1) * u + overshoot) + 1;
}

} // namespace engine
