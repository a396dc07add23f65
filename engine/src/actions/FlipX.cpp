/*
 * Sets the node's X flip to a stored value. The reverse sets the opposite value, whatever the node
 * had before.
 */
#include "engine/actions/FlipX.h"

#include "engine/scene/Node.h"

namespace engine {

FlipX* FlipX::create(bool flipped) {
    return makeAutoreleased<FlipX>(flipped);
}

bool FlipX::init(bool flipped) {
    flipped_ = flipped;
    return true;
}

FlipX* FlipX::clone() const {
    return create(flipped_);
}

FlipX* FlipX::reverse() const {
    return create(!flipped_);
}

void FlipX::execute() {
    target_->setFlipX(flipped_);
}

} // namespace engine
