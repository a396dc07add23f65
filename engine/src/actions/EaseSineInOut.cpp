/*
 * Eases along half a cosine wave, slow at both ends. The curve is its own mirror, so reverse keeps
 * the class.
 */
#include "engine/actions/EaseSineInOut.h"

#include <cmath>
#include <numbers>

namespace engine {

EaseSineInOut* EaseSineInOut::create(FiniteAction* action) {
    return makeAutoreleased<EaseSineInOut>(action);
}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(clonedInner());
}

EaseSineInOut* EaseSineInOut::reverse() const {
    FiniteAction* back = reversedInner();
    return back ? EaseSineInOut::create(back) : nullptr;
}

float EaseSineInOut::ease(float t) const {
    // t = 0.25 gives about 0.146 and t = 0.75 about 0.854.
    return 0.5f * (1 - std::cos(std::numbers::pi_v<float> * t));
}

} // namespace engine
