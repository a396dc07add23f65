#pragma once

#include <vector>

namespace engine {

class Action;
class Node;

// Drives the actions of every node; a node's list lives in the node itself so a frame touches no maps.
class ActionManager {
public:
    void add(Action* action, Node* target);
    void remove(Action* action);
    void removeAllFrom(Node* target);
    // Called by a node that dies with actions still listed.
    void forget(Node* target);
    void tick(float dt);
    void clear();
    std::size_t targetCount() const { return targets_.size(); }

private:
    void compact();
    std::vector<Node*> targets_;
    bool ticking_ = false;
};

} // namespace engine
