#pragma once

#include "engine/actions/Action.h"

#include <cstdint>

namespace engine {

// Changes the node's opacity (0 transparent to 255 opaque) over a duration.
class FadeTo : public FiniteAction {
public:
    // An opacity outside 0..255 is clamped, with a log line.
    static FadeTo* create(float duration, int opacity);
    bool init(float duration, int opacity);
    void startOn(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

private:
    std::uint8_t start_ = 255;
    std::uint8_t end_ = 255;
};

} // namespace engine
