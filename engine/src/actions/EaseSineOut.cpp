/*
 * Eases along a quarter of a sine wave, fastest at first and slow at the end; its reverse wraps
 * the reversed action in EaseSineIn.
 */
#include "engine/actions/EaseSineOut.h"

#include "engine/actions/EaseSineIn.h"

#include <cmath>
#include <numbers>

namespace engine {

EaseSineOut* EaseSineOut::create(FiniteAction* action) {
    return makeAutoreleased<EaseSineOut>(action);
}

EaseSineOut* EaseSineOut::clone() const {
    return create(clonedInner());
}

FiniteAction* EaseSineOut::reverse() const {
    FiniteAction* back = reversedInner();
    return back ? EaseSineIn::create(back) : nullptr;
}

float EaseSineOut::ease(float t) const {
    // t = 0.5 gives sin(45 degrees), about 0.71.
    return std::sin(t * std::numbers::pi_v<float> / 2);
}

} // namespace engine
