#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action again and again until stopped. Each new pass starts with the time the last one left over,
// so the rhythm never drifts; an action without duration runs once a frame.
class Forever : public EndlessAction {
public:
    static Forever* create(FiniteAction* action);
    bool init(FiniteAction* action);

    void startOn(Node* target) override;
    void step(float dt) override;
    void stop() override;
    Forever* clone() const override;

private:
    RefPtr<FiniteAction> action_;
    unsigned runs_ = 0;
};

} // namespace engine
