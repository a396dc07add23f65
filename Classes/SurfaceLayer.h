#pragma once

#include "engine/render/Label.h"
#include "engine/scene/Layer.h"

// Flies every change of the coin balance from the bottom-right corner to the panel's coin label.
class SurfaceLayer : public engine::Layer {
public:
    static SurfaceLayer* create();
    bool init() override;
    void update(float dt) override;
    void addScoreActionEnd(engine::Node* label);
};
