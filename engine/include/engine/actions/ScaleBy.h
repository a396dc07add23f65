#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

// Multiplies the node's scale by the given factors over a duration.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startOn(Node* target) override;
    ScaleBy* clone() const override;
    // Null when a factor is 0: nothing scales back from nothing.
    ScaleBy* reverse() const override;
};

} // namespace engine
