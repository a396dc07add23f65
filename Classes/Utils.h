#pragma once

#include "engine/base/Geometry.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace engine {
class FiniteAction;
class Node;
class Sprite;
} // namespace engine

// Frame animations from frame names, and the game's touch boxes.
class Utils {
public:
    // Runs the animation on the sprite at once; loops <= 0 counts as 1, and -1 repeats it forever.
    static void playAnimation(engine::Sprite* sprite, float units, float unit, int loops,
                              std::initializer_list<const char*> frames);
    // The same animation, not run; loops <= 0 counts as 1 (so -1 gives a single pass).
    static engine::FiniteAction* createFramesAnimate(float units, float unit, int loops,
                                                     std::initializer_list<const char*> frames);
    static engine::FiniteAction* createFramesAnimate(const std::vector<std::string>& frames, float units,
                                                     float unit, int loops);
    // The unscaled content size centred on the node's position; scale, rotation and anchor ignored.
    static engine::Rect getRect(const engine::Node* node);
    static engine::Rect shrinkRect(engine::Rect rect, float fx, float fy);
};
