#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

#include <functional>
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
