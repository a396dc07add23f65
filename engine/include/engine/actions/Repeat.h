#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action a number of times in a row, restarting it from where the node stands each time.
class Repeat : public FiniteAction {
public:
    // A negative count counts as 0 (nothing runs), with a log line.
    static Repeat* create(FiniteAction* action, int times);
    bool init(FiniteAction* action, int times);

    void startOn(Node* target) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;
    // Null when the inner action is not reversible.
    Repeat* reverse() const override;

private:
    bool finishPassesBefore(int pass, unsigned run);
    float slackInPasses() const;

    RefPtr<FiniteAction> action_;
    int times_ = 0;
    int pass_ = 0;
    unsigned runs_ = 0;
};

} // namespace engine
