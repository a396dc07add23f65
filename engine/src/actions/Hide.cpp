/*
 * Makes the node invisible; the reverse is a Show, which does not look at the earlier visibility.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    return makeAutoreleased<Hide>();
}

Hide* Hide::clone() const {
    return create();
}

FiniteAction* Hide::reverse() const {
    return Show::create();
}

void Hide::execute() {
    target_->setVisible(false);
}

} // namespace engine
