/*
 * Sets the node's Y flip to a stored value. The reverse sets the opposite value, whatever the node
 * had before.
 */
#include "engine/actions/FlipY.h"

#include "engine/scene/Node.h"

namespace engine {

FlipY* FlipY::create(bool flipped) {
    return makeAutoreleased<FlipY>(flipped);
}

bool FlipY::init(bool flipped) {
    flipped_ = flipped;
    return true;
}

FlipY* FlipY::clone() const {
    return create(flipped_);
}

FlipY* FlipY::reverse() const {
    return create(!flipped_);
}

void FlipY::execute() {
    target_->setFlipY(flipped_);
}

} // namespace engine
