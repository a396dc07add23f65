/*
 * Fades to opacity 0 from whatever the node has at the start; its reverse fades to 255.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return makeAutoreleased<FadeOut>(duration, 0);
}

FadeOut* FadeOut::clone() const {
    return create(getDuration());
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(getDuration());
}

} // namespace engine
