#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with no duration: it does its work once, on its first step, and is done.
class InstantAction : public FiniteAction {
public:
    void startOn(Node* target) override;
    void update(float t) override;
    InstantAction* clone() const override = 0;

protected:
    // Runs once per start; target_ is set.
    virtual void execute() = 0;

private:
    bool fired_ = false;
};

} // namespace engine
