/*
 * Shifts a node's colour by signed amounts per channel, leaving the start colour and the mixing to
 * TintTo.
 */
#include "engine/actions/TintBy.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {

std::uint8_t shifted(std::uint8_t channel, int by) {
    // Added as int and clamped before narrowing, so 250 + 10 gives 255 instead of wrapping to 4.
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(channel) + by, 0, 255));
}

} // namespace

TintBy* TintBy::create(float duration, int red, int green, int blue) {
    return makeAutoreleased<TintBy>(duration, red, green, blue);
}

bool TintBy::init(float duration, int red, int green, int blue) {
    // Only the duration matters here: startOn replaces the end that TintTo takes from this colour.
    TintTo::init(duration, Color3{});
    red_ = red;
    green_ = green;
    blue_ = blue;
    return true;
}

void TintBy::startOn(Node* target) {
    TintTo::startOn(target);
    end_ = {shifted(start_.r, red_), shifted(start_.g, green_), shifted(start_.b, blue_)};
}

TintBy* TintBy::clone() const {
    return create(getDuration(), red_, green_, blue_);
}

TintBy* TintBy::reverse() const {
    return create(getDuration(), -red_, -green_, -blue_);
}

} // namespace engine
