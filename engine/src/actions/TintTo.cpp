/*
 * Fades a node from the colour it has at startOn to an end colour, mixing each channel on its own.
 * color_ keeps the given colour, so clone does not depend on end_, which a derived action may
 * replace.
 */
#include "engine/actions/TintTo.h"

#include "actions/CheckedDuration.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint8_t mixChannel(std::uint8_t from, std::uint8_t to, float t) {
    float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // An easing can push t outside 0..1, so the value is clamped before it becomes a byte. From
    // 100 to 202, t = 0.25 gives 125.5, rounded to 126; from 0 to 200, t = 1.5 gives 300, held at
    // 255.
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return makeAutoreleased<TintTo>(duration, Color3{red, green, blue});
}

bool TintTo::init(float duration, Color3 color) {
    setDuration(checkedDuration(duration, "Tint"));
    color_ = color;
    return true;
}

void TintTo::startOn(Node* target) {
    FiniteAction::startOn(target);
    start_ = target->getColor();
    end_ = color_;
}

void TintTo::update(float t) {
    if (!target_) {
        return;
    }
    if (t == 1) {
        target_->setColor(end_);
        return;
    }
    target_->setColor(
        {mixChannel(start_.r, end_.r, t), mixChannel(start_.g, end_.g, t), mixChannel(start_.b, end_.b, t)});
}

TintTo* TintTo::clone() const {
    return create(getDuration(), color_.r, color_.g, color_.b);
}

} // namespace engine
