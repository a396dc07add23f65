/*
 * Eases with a power of two that rises steeply at first and then creeps towards 1.
 */
#include "engine/actions/EaseExponentialOut.h"

#include "engine/actions/EaseExponentialIn.h"

#include <cmath>

namespace engine {

EaseExponentialOut* EaseExponentialOut::create(FiniteAction* action) {
    return makeAutoreleased<EaseExponentialOut>(action);
}

EaseExponentialOut* EaseExponentialOut::clone() const {
    return create(clonedInner());
}

FiniteAction* EaseExponentialOut::reverse() const {
    FiniteAction* back = reversedInner();
    return back ? EaseExponentialIn::create(back) : nullptr;
}

float EaseExponentialOut::ease(float t) const {
    // t = 0.5 gives 31/32. t = 1 would fall short by 1/1024, but EaseAction::update keeps the
    // exact ends away from here.
    return 1 - std::exp2(-10 * t);
}

} // namespace engine
