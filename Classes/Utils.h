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
    // The game's box of a node: its unscaled content size centred on its position (in its parent's
    // space); scale, rotation and anchor ignored.
    static engine::Rect boxOf(const engine::Node* node);
    // Boxes that only touch at an edge meet, and a point on an edge is inside.
    static bool boxesMeet(const engine::Rect& a, const engine::Rect& b) { return a.intersects(b); }
    static bool boxHolds(const engine::Rect& box, engine::Point point) { return box.contains(point); }
    static engine::Rect getRect(const engine::Node* node) { return boxOf(node); }
    static engine::Rect shrinkRect(engine::Rect rect, float fx, float fy);
};
