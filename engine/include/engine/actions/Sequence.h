#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

#include <vector>

namespace engine {

// Runs actions one after the other. Time left over when one ends goes to the next within the same frame,
// so a sequence loses no time to frame boundaries. Each action starts when its turn comes (a move-to takes
// its distance then).
class Sequence : public FiniteAction {
public:
    // Null entries are skipped, with a log line.
    static Sequence* create(const std::vector<FiniteAction*>& actions);
    template <class... Rest> static Sequence* create(FiniteAction* first, Rest*... rest) {
        return create(std::vector<FiniteAction*>{first, rest...});
    }
    bool init(const std::vector<FiniteAction*>& actions);

    void startOn(Node* target) override;
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;
    // Null when one of the actions is not reversible.
    Sequence* reverse() const override;

private:
    std::size_t indexAt(float time) const;
    float localProgress(std::size_t index, float time, float t) const;
    bool moveForwardTo(std::size_t index, unsigned run);
    bool moveBackTo(std::size_t index, unsigned run);
    // False once a call-back on the way stopped or restarted this sequence.
    bool stillOn(unsigned run) const { return target_ && run == runs_; }

    std::vector<RefPtr<FiniteAction>> actions_;
    std::vector<float> ends_;
    std::size_t current_ = 0;
    std::size_t started_ = 0;
    unsigned runs_ = 0;
};

} // namespace engine
