#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

#include <cstdint>

namespace engine {

// Changes the node's colour tint to the given colour over a duration.
class TintTo : public FiniteAction {
public:
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    bool init(float duration, Color3 color);
    void startOn(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

protected:
    Color3 start_;
    Color3 end_;

private:
    Color3 color_;
};

} // namespace engine
