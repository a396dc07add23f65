#pragma once

#include "engine/actions/RotateBy.h"

namespace engine {

// Turns the node to exactly the angle given, the whole way from where it stands: from 450° to 90° it turns
// back 360°, it does not take the shorter way round.
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startOn(Node* target) override;
    RotateTo* clone() const override;
    // Not reversible: the angle it came from is known only once it runs.
    RotateTo* reverse() const override { return nullptr; }

private:
    float angle_ = 0;
};

} // namespace engine
