#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Scales the node to the given factors over a duration.
class ScaleTo : public FiniteAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startOn(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    // The factors given at creation; ScaleBy reads them as multipliers.
    float givenX_ = 1;
    float givenY_ = 1;
    float startX_ = 1;
    float startY_ = 1;
    float endX_ = 1;
    float endY_ = 1;
};

} // namespace engine
