#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

// Draws sprite children that share one texture (or its English twin); refuses any other child with a log
// line.
class SpriteBatch : public Node {
public:
    static SpriteBatch* create(const std::string& textureFile, int capacity = 29);
    bool init(const std::string& textureFile, int capacity);
    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    Texture* texture() const { return texture_.get(); }

private:
    std::string textureName() const;
    bool isEnglishTwin(const Texture& texture) const;

    RefPtr<Texture> texture_;
};

} // namespace engine
