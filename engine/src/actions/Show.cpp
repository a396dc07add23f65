/*
 * Makes its target visible when executed; it keeps no state here, and its reverse is a Hide
 * action.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return makeAutoreleased<Show>();
}

Show* Show::clone() const {
    return create();
}

FiniteAction* Show::reverse() const {
    return Hide::create();
}

void Show::execute() {
    target_->setVisible(true);
}

} // namespace engine
