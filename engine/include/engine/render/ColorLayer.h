#pragma once

#include "engine/scene/Layer.h"

namespace engine {

// A solid rectangle of colour; its opacity is the colour's alpha.
class ColorLayer : public Layer {
public:
    // Window-sized.
    static ColorLayer* create(Color4 color);
    static ColorLayer* create(Color4 color, float width, float height);
    bool init(Color4 color, float width, float height);
    void draw(Renderer& renderer, const Affine& toWorld) override;
};

} // namespace engine
