#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

// Starts very slowly and speeds up steeply: progress 2^(10(t − 1)).
class EaseExponentialIn : public EaseAction {
public:
    static EaseExponentialIn* create(FiniteAction* action);
    EaseExponentialIn* clone() const override;
    // Null when the inner action is not reversible.
    FiniteAction* reverse() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
