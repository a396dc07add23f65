/*
 * Eases with a power of two that stays near 0 for a long time and climbs steeply at the end.
 */
#include "engine/actions/EaseExponentialIn.h"

#include "engine/actions/EaseExponentialOut.h"

#include <cmath>

namespace engine {

EaseExponentialIn* EaseExponentialIn::create(FiniteAction* action) {
    return makeAutoreleased<EaseExponentialIn>(action);
}

EaseExponentialIn* EaseExponentialIn::clone() const {
    return create(clonedInner());
}

FiniteAction* EaseExponentialIn::reverse() const {
    FiniteAction* back = reversedInner();
    return back ? EaseExponentialOut::create(back) : nullptr;
}

float EaseExponentialIn::ease(float t) const {
    // t = 0.5 gives 1/32. t = 0 would give 1/1024, but EaseAction::update keeps the exact ends
    // away from here.
    return std::exp2(10 * (t - 1));
}

} // namespace engine
