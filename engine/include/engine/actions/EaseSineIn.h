#pragma once

#include "engine/actions/EaseAction.h"

namespace engine {

// Speeds up along a quarter sine wave.
class EaseSineIn : public EaseAction {
public:
    static EaseSineIn* create(FiniteAction* action);
    EaseSineIn* clone() const override;
    // Null when the inner action is not reversible.
    FiniteAction* reverse() const override;

protected:
    float ease(float t) const override;
};

} // namespace engine
