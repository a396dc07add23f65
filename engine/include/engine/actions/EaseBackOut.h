#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

// Overshoots the end a little and settles back onto it.
class EaseBackOut : public EaseAction {
public:
    static EaseBackOut* create(FiniteAction* action);
    EaseBackOut* clone() const override;
    // Null when the inner action is not reversible.
    FiniteAction* reverse() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
