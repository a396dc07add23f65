/*
 * Flips its target between shown and hidden each time it executes. It is its own reverse, since a
 * second flip undoes the first.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() {
    return makeAutoreleased<ToggleVisibility>();
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

ToggleVisibility* ToggleVisibility::reverse() const {
    return ToggleVisibility::create();
}

void ToggleVisibility::execute() {
    target_->setVisible(!target_->isVisible());
}

} // namespace engine
