#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

// Pulls back a little below the start before going on to the end.
class EaseBackIn : public EaseAction {
public:
    static EaseBackIn* create(FiniteAction* action);
    EaseBackIn* clone() const override;
    // Null when the inner action is not reversible.
    FiniteAction* reverse() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
