/*
 * Hides target_ in execute, which the base class runs once per start.
 */
#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Hides the node.
class Hide : public InstantAction {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    // Typed as FiniteAction, so callers cannot rely on getting a Hide.
    FiniteAction* reverse() const override;

protected:
    void execute() override;
};

} // namespace engine
