/*
 * Makes target_ visible in a single step, keeping no state beyond the base class's.
 */
#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Makes the node visible.
class Show : public InstantAction {
public:
    static Show* create();
    // Cannot fail, as there are no parameters to check.
    bool init() { return true; }
    Show* clone() const override;
    FiniteAction* reverse() const override;

protected:
    void execute() override;
};

} // namespace engine
