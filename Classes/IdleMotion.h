#pragma once

namespace engine {
class Node;
}

// The gentle motions that keep a waiting screen alive: endless, slow and small, so that nothing the
// player aims at moves away from under the finger.
class IdleMotion {
public:
    // Rocks the node a few degrees each way about its anchor point.
    static void sway(engine::Node* node);
    // Breathes the node's scale a few hundredths up and back; a menu item's touch box keeps its size.
    static void pulse(engine::Node* node);
};
