#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

// Slow at both ends along half a sine wave.
class EaseSineInOut : public EaseAction {
public:
    static EaseSineInOut* create(FiniteAction* action);
    EaseSineInOut* clone() const override;
    // Null when the inner action is not reversible.
    EaseSineInOut* reverse() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
