/*
 * Keeps two independent lists of nodes, one for the back and menu keys and one for accelerometer
 * samples, and calls the matching handler on the listed nodes in the order they were added. A node
 * added during a delivery is not in the copy being walked, so it waits for the next event.
 */
#include "engine/input/KeyDispatcher.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {
// Holds a node at most once per list, so enabling it twice does not deliver an event twice and one
// removal is enough.
void addOnce(std::vector<RefPtr<Node>>& list, Node* node) {
    if (std::none_of(list.begin(), list.end(), [&](const auto& listed) { return listed.get() == node; })) {
        list.emplace_back(node);
    }
}

void removeNode(std::vector<RefPtr<Node>>& list, Node* node) {
    std::erase_if(list, [&](const auto& listed) { return listed.get() == node; });
}

bool listed(const std::vector<RefPtr<Node>>& list, const Node* node) {
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == node; });
}
} // namespace

void KeyDispatcher::addKeys(Node* node) {
    addOnce(keys_, node);
}
void KeyDispatcher::removeKeys(Node* node) {
    removeNode(keys_, node);
}
void KeyDispatcher::addAccelerometer(Node* node) {
    addOnce(accelerometer_, node);
}
void KeyDispatcher::removeAccelerometer(Node* node) {
    removeNode(accelerometer_, node);
}
bool KeyDispatcher::hasKeys(const Node* node) const {
    return listed(keys_, node);
}
bool KeyDispatcher::hasAccelerometer(const Node* node) const {
    return listed(accelerometer_, node);
}

// Handlers may enable or disable keys while we deliver, so each delivery walks a copy.
void KeyDispatcher::backKey() {
    auto snapshot = keys_;
    for (auto& node : snapshot) {
        // This asks the live list, not the copy: if the first of two nodes removes the second in
        // its handler, the second gets no call.
        if (hasKeys(node.get())) {
            node->onBackKey();
        }
    }
}

void KeyDispatcher::menuKey() {
    auto snapshot = keys_;
    for (auto& node : snapshot) {
        if (hasKeys(node.get())) {
            node->onMenuKey();
        }
    }
}

void KeyDispatcher::acceleration(const Acceleration& sample) {
    auto snapshot = accelerometer_;
    for (auto& node : snapshot) {
        if (hasAccelerometer(node.get())) {
            node->onAcceleration(sample);
        }
    }
}

void KeyDispatcher::clear() {
    keys_.clear();
    accelerometer_.clear();
}

} // namespace engine
