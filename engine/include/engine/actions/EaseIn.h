#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

// Starts slowly and speeds up: progress t^rate.
class EaseIn : public EaseAction {
public:
    static EaseIn* create(FiniteAction* action, float rate);
    bool init(FiniteAction* action, float rate);
    EaseIn* clone() const override;
    // Null when the inner action is not reversible.
    FiniteAction* reverse() const override;

protected:
    float ease(float t) const override;

private:
    float rate_ = 1;
};

} // namespace engine
