#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

#include <vector>

namespace engine {

// Runs actions at the same time; it lasts as long as the longest. Each shorter one ends exactly on its end
// values at its own time and is left alone after that.
class Together : public FiniteAction {
public:
    // Null entries are skipped, with a log line.
    static Together* create(const std::vector<FiniteAction*>& actions);
    template <class... Rest> static Together* create(FiniteAction* first, Rest*... rest) {
        return create(std::vector<FiniteAction*>{first, rest...});
    }
    bool init(const std::vector<FiniteAction*>& actions);

    void startOn(Node* target) override;
    void update(float t) override;
    void stop() override;
    Together* clone() const override;
    // Null when one of the actions is not reversible.
    Together* reverse() const override;

private:
    float localProgress(const FiniteAction& action, float time, float t) const;
    bool finishedBefore(const FiniteAction& action, float time) const;

    std::vector<RefPtr<FiniteAction>> actions_;
    float lastTime_ = 0;
    unsigned runs_ = 0;
};

} // namespace engine
