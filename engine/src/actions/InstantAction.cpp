#include "engine/actions/InstantAction.h"

namespace engine {

void InstantAction::startOn(Node* target) {
    FiniteAction::startOn(target);
    fired_ = false;
}

void InstantAction::update(float t) {
    // A sequence rewound by an easing hands 0 to actions already passed: they must not fire twice.
    if (fired_ || t < 1 || !target_) {
        return;
    }
    fired_ = true;
    execute();
}

} // namespace engine
