/*
 * Holds nothing but a checked duration, so the code here takes up time without touching the node.
 */
#include "engine/actions/Delay.h"

#include "actions/CheckedDuration.h"

namespace engine {

Delay* Delay::create(float duration) {
    return makeAutoreleased<Delay>(duration);
}

bool Delay::init(float duration) {
    setDuration(checkedDuration(duration, "Delay"));
    return true;
}

Delay* Delay::clone() const {
    return create(getDuration());
}

} // namespace engine
