/*
 * Builds frame animations from picture names and does small rectangle sums. Both
 * createFramesAnimate overloads and playAnimation end in buildAnimate, so they treat timing and
 * loop counts alike.
 */
#include "Utils.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Forever.h"
#include "engine/render/FrameCache.h"
#include "engine/render/Sprite.h"

namespace {

// A loop count of zero or less becomes one round; endless play is made by the caller, which wraps
// that round in Forever.
engine::FiniteAction* buildAnimate(const std::vector<std::string>& frames, float units, float unit,
                                   int loops) {
    engine::Animation* animation = engine::Animation::create(unit, loops <= 0 ? 1 : loops);
    for (const std::string& name : frames) {
        animation->addFrame(engine::FrameCache::shared().frame(name), units);
    }
    return engine::Animate::create(animation);
}

// Null names are skipped, since a std::string must not be built from a null pointer.
std::vector<std::string> namesOf(std::initializer_list<const char*> frames) {
    std::vector<std::string> names;
    for (const char* frame : frames) {
        if (frame) {
            names.emplace_back(frame);
        }
    }
    return names;
}

} // namespace

void Utils::playAnimation(engine::Sprite* sprite, float units, float unit, int loops,
                          std::initializer_list<const char*> frames) {
    if (!sprite) {
        return;
    }
    engine::FiniteAction* animate = buildAnimate(namesOf(frames), units, unit, loops);
    // Only -1 means endless; 0 or -2 plays a single round.
    if (loops == -1) {
        sprite->run(engine::Forever::create(animate));
    } else {
        sprite->run(animate);
    }
}

engine::FiniteAction* Utils::createFramesAnimate(float units, float unit, int loops,
                                                 std::initializer_list<const char*> frames) {
    return buildAnimate(namesOf(frames), units, unit, loops);
}

engine::FiniteAction* Utils::createFramesAnimate(const std::vector<std::string>& frames, float units,
                                                 float unit, int loops) {
    return buildAnimate(frames, units, unit, loops);
}

// Takes the position as the centre of the unscaled content size: a 40 by 20 node at (100, 50)
// gives a box from (80, 40).
engine::Rect Utils::boxOf(const engine::Node* node) {
    engine::Size size = node->getContentSize();
    engine::Point p = node->getPosition();
    return {p.x - size.width / 2, p.y - size.height / 2, size.width, size.height};
}

// Cuts the fraction off both sides: 100 by 50 at (10, 20) with 0.1 and 0.2 becomes 80 by 30 at
// (20, 30). A fraction above 0.5 makes the size negative.
engine::Rect Utils::shrinkRect(engine::Rect rect, float fx, float fy) {
    float w = rect.size.width;
    float h = rect.size.height;
    return {rect.minX() + fx * w, rect.minY() + fy * h, w - 2 * fx * w, h - 2 * fy * h};
}
