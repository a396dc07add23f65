#include "EdgeFit.h"

#include "engine/app/Director.h"
#include "engine/scene/Node.h"

#include <algorithm>

void EdgeFit::keepAcross(engine::Node* node, float margin) {
    float width = engine::Director::get()->visibleSize().width;
    engine::Rect box = node->boundingBox();
    float left = box.origin.x;
    float right = left + box.size.width;
    // Past both edges there is no room; the left edge wins, where a reader starts.
    float shift = right > width - margin ? width - margin - right : 0;
    shift = std::max(shift, margin - left);
    node->setPosition(node->getPosition().x + shift, node->getPosition().y);
}
