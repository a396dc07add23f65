#pragma once

#include "engine/actions/TintTo.h"

namespace engine {

// Shifts the node's colour tint by the given amounts per channel (each end clamped to 0..255).
class TintBy : public TintTo {
public:
    static TintBy* create(float duration, int red, int green, int blue);
    bool init(float duration, int red, int green, int blue);
    void startOn(Node* target) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

private:
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
};

} // namespace engine
