#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Waits; a step in a sequence.
class Delay : public FiniteAction {
public:
    static Delay* create(float duration);
    bool init(float duration);
    Delay* clone() const override;
    Delay* reverse() const override { return clone(); }
};

} // namespace engine
