#include "engine/render/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect, bool rotated, Point offset, Size originalSize,
                                 const std::string& name) {
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->name_ = name;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWholeTexture(Texture* texture, const std::string& name) {
    Size size = texture ? texture->size() : Size();
    return create(texture, Rect(0, 0, size.width, size.height), false, Point(), size, name);
}

} // namespace engine
