#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

// Slow at both ends: EaseIn over the first half, EaseOut over the second.
class EaseInOut : public EaseAction {
public:
    static EaseInOut* create(FiniteAction* action, float rate);
    bool init(FiniteAction* action, float rate);
    EaseInOut* clone() const override;
    // Null when the inner action is not reversible.
    EaseInOut* reverse() const override;

protected:
    float ease(float t) const override;

private:
    float rate_ = 1;
};

} // namespace engine
