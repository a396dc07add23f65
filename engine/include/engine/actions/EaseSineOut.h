#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

// Slows down along a quarter sine wave.
class EaseSineOut : public EaseAction {
public:
    static EaseSineOut* create(FiniteAction* action);
    EaseSineOut* clone() const override;
    // Null when the inner action is not reversible.
    FiniteAction* reverse() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
