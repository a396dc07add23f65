#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows; anchored at (0, 0) with the visible size.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

} // namespace engine
