#pragma once

namespace engine {
class Node;
}

// Keeps a node's picture across the screen on the narrowest layouts (4:3 shows 853 points): a node that
// would run past the left or right edge is moved in, just far enough; one that fits stays where it is.
class EdgeFit {
public:
    static constexpr float Margin = 12;

    // The node's parent spans the visible width from x = 0.
    static void keepAcross(engine::Node* node, float margin = Margin);
};
