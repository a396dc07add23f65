/*
 * Fades to opacity 255 from whatever the node has at the start; its reverse fades to 0.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return makeAutoreleased<FadeIn>(duration, 255);
}

FadeIn* FadeIn::clone() const {
    return create(getDuration());
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(getDuration());
}

} // namespace engine
