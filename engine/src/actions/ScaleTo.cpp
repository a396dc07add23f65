/*
 * Moves a node's x and y scale in a straight line from the values found at startOn to the end
 * values. The given values are kept apart from the ends, so a derived action can work out other
 * ends while clone still copies what was given.
 */
#include "engine/actions/ScaleTo.h"

#include "actions/CheckedDuration.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    setDuration(checkedDuration(duration, "Scale"));
    givenX_ = scaleX;
    givenY_ = scaleY;
    return true;
}

void ScaleTo::startOn(Node* target) {
    FiniteAction::startOn(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    endX_ = givenX_;
    endY_ = givenY_;
}

void ScaleTo::update(float t) {
    if (!target_) {
        return;
    }
    // Mixing can miss the end by a rounding, so at exactly 1 the stored end is set.
    bool atEnd = t == 1;
    target_->setScaleX(atEnd ? endX_ : startX_ + (endX_ - startX_) * t);
    target_->setScaleY(atEnd ? endY_ : startY_ + (endY_ - startY_) * t);
}

ScaleTo* ScaleTo::clone() const {
    return create(getDuration(), givenX_, givenY_);
}

} // namespace engine
