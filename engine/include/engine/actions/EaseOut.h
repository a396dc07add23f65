#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

// Starts fast and slows down; the mirror of EaseIn: progress 1 − (1 − t)^rate.
class EaseOut : public EaseAction {
public:
    static EaseOut* create(FiniteAction* action, float rate);
    bool init(FiniteAction* action, float rate);
    EaseOut* clone() const override;
    // Null when the inner action is not reversible.
    FiniteAction* reverse() const override;

protected:
    float ease(float t) const override;

private:
    float rate_ = 1;
};

} // namespace engine
