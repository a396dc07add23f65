#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Base of the easings: runs an action over the same duration with its progress reshaped by a curve that
// starts at 0 and ends exactly at 1 (some swing past either end on the way).
class EaseAction : public FiniteAction {
public:
    bool init(FiniteAction* action);
    void startOn(Node* target) override;
    void update(float t) override;
    void stop() override;
    FiniteAction* getInnerAction() const { return action_.get(); }

protected:
    virtual float ease(float t) const = 0;
    // The inner action reversed, or null; for the reverse() of the curves.
    FiniteAction* reversedInner() const;
    FiniteAction* clonedInner() const;

private:
    RefPtr<FiniteAction> action_;
};

} // namespace engine
