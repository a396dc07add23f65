#pragma once

#include "Utils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

// Finds nodes of a screen the way a player sees them: by kind and by what they show.
template <class T> std::vector<T*> findAll(engine::Node* root, const std::function<bool(T*)>& wanted = {}) {
    std::vector<T*> found;
    if (!root) {
        return found;
    }
    if (auto* node = dynamic_cast<T*>(root); node && (!wanted || wanted(node))) {
        found.push_back(node);
    }
    for (engine::Node* child : root->getChildren()) {
        for (T* match : findAll<T>(child, wanted)) {
            found.push_back(match);
        }
    }
    return found;
}

template <class T> T* findFirst(engine::Node* root, const std::function<bool(T*)>& wanted = {}) {
    std::vector<T*> found = findAll<T>(root, wanted);
    return found.empty() ? nullptr : found.front();
}

inline std::vector<engine::Sprite*> spritesShowing(engine::Node* root, const std::string& frame) {
    return findAll<engine::Sprite>(root,
                                   [&](engine::Sprite* sprite) { return sprite->frameName() == frame; });
}

// Whether a node shows the name: a frame name, a label's text, or a prefix ending in '*' for actors that
// change frames.
inline bool matches(const std::string& shown, const std::string& name) {
    if (!name.empty() && name.back() == '*') {
        return shown.compare(0, name.size() - 1, name, 0, name.size() - 1) == 0;
    }
    return shown == name;
}

inline std::string shownBy(engine::Node* node) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        return sprite->frameName();
    }
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        return label->getString();
    }
    return "";
}

// The centre of the node's box, in the world.
inline engine::Point centreOf(engine::Node* node) {
    engine::Rect box = Utils::boxOf(node);
    return node->getParent()->toWorld({box.midX(), box.midY()});
}

// The node's box in the world: what a touch hits.
inline engine::Rect worldBox(engine::Node* node) {
    engine::Point centre = node->getParent()->toWorld(node->getPosition());
    engine::Size size = node->getContentSize();
    return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

// What the node covers on the screen, scale included.
inline engine::Rect screenBox(engine::Node* node) {
    engine::Point centre = node->getParent()->toWorld(node->getPosition());
    float width = node->getContentSize().width * node->getScaleX();
    float height = node->getContentSize().height * node->getScaleY();
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}
