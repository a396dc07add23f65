/*
 * Multiplies a node's scale by given factors, using the ScaleTo start and mixing with end values
 * of its own.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return makeAutoreleased<ScaleBy>(duration, factorX, factorY);
}

void ScaleBy::startOn(Node* target) {
    // Must come first: it reads startX_ and startY_, which the ends below are built from.
    ScaleTo::startOn(target);
    endX_ = startX_ * givenX_;
    endY_ = startY_ * givenY_;
}

ScaleBy* ScaleBy::clone() const {
    return create(getDuration(), givenX_, givenY_);
}

ScaleBy* ScaleBy::reverse() const {
    // A zero factor has no inverse, so callers must expect nullptr.
    if (givenX_ == 0 || givenY_ == 0) {
        return nullptr;
    }
    return create(getDuration(), 1 / givenX_, 1 / givenY_);
}

} // namespace engine
