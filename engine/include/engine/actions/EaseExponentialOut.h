#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

// Starts steeply and slows to a crawl: progress 1 − 2^(−10t).
class EaseExponentialOut : public EaseAction {
public:
    static EaseExponentialOut* create(FiniteAction* action);
    EaseExponentialOut* clone() const override;
    // Null when the inner action is not reversible.
    FiniteAction* reverse() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
