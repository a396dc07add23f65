#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Turns the node by an angle in degrees (positive is clockwise on screen).
class RotateBy : public FiniteAction {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startOn(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    float start_ = 0;
    float delta_ = 0;
    float end_ = 0;

private:
    float degrees_ = 0;
};

} // namespace engine
