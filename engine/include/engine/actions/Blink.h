#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Blinks the node a number of times over a duration: each blink turns its visibility for the first half of
// the blink and back for the second. It ends, or stops, with the visibility the node had when it started.
class Blink : public FiniteAction {
public:
    static Blink* create(float duration, int times);
    bool init(float duration, int times);
    void startOn(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    Blink* reverse() const override { return clone(); }

private:
    int times_ = 0;
    bool wasVisible_ = true;
    // Until the blinking ends, a stop must give the node its visibility back.
    bool restorePending_ = false;
};

} // namespace engine
