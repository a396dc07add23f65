/*
 * Builds the record that ties a named rectangle of a texture to the untrimmed picture it was cut
 * from, and tells which whole texels it covers.
 */
#include "engine/render/SpriteFrame.h"

#include <cmath>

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

// Rounds outwards, so partly covered texels count: from 10.5 to 30.5 gives x 10 and width 21.
// rect_ keeps the upright size, so a rotated frame swaps its sides here.
PixelRect SpriteFrame::texelArea() const {
    int x = static_cast<int>(std::floor(rect_.minX()));
    int y = static_cast<int>(std::floor(rect_.minY()));
    int w = static_cast<int>(std::ceil(rect_.maxX())) - x;
    int h = static_cast<int>(std::ceil(rect_.maxY())) - y;
    return rotated_ ? PixelRect{x, y, h, w} : PixelRect{x, y, w, h};
}

} // namespace engine
