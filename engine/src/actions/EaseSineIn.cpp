/*
 * Eases along a quarter of a cosine wave, slow at first and fastest at the end; its reverse wraps
 * the reversed action in EaseSineOut.
 */
#include "engine/actions/EaseSineIn.h"

#include "engine/actions/EaseSineOut.h"

#include <cmath>
#include <numbers>

namespace engine {

EaseSineIn* EaseSineIn::create(FiniteAction* action) {
    return makeAutoreleased<EaseSineIn>(action);
}

EaseSineIn* EaseSineIn::clone() const {
    return create(clonedInner());
}

FiniteAction* EaseSineIn::reverse() const {
    FiniteAction* back = reversedInner();
    return back ? EaseSineOut::create(back) : nullptr;
}

float EaseSineIn::ease(float t) const {
    // t = 0.5 gives 1 - cos(45 degrees), about 0.29.
    return 1 - std::cos(t * std::numbers::pi_v<float> / 2);
}

} // namespace engine
