#include "engine/render/Sprite.h"

#include "engine/render/FrameCache.h"
#include "engine/render/LanguageFiles.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NodeWriter.h"
#include "render/Quad.h"

#include <algorithm>

namespace engine {

namespace {

// Where a point of the untrimmed frame (points, y down from its top-left corner) lies in the texture.
class FrameTexels {
public:
    explicit FrameTexels(const SpriteFrame& frame) : frame_(frame) {
        Size original = frame.originalSize();
        Size trimmed = frame.rect().size;
        trimmedBox_ =
            Rect((original.width - trimmed.width) / 2 + frame.offset().x,
                 (original.height - trimmed.height) / 2 - frame.offset().y, trimmed.width, trimmed.height);
    }

    // The part of the frame that holds pixels (a trimmed frame has empty margins).
    Rect trimmedBox() const { return trimmedBox_; }

    QuadCorner corner(Point local, float frameX, float frameY) const {
        float x = frameX - trimmedBox_.minX();
        float y = frameY - trimmedBox_.minY();
        Rect rect = frame_.rect();
        // A rotated frame is stored turned a quarter clockwise: its left column became the top row.
        Point texel = frame_.rotated() ? Point(rect.minX() + rect.size.height - y, rect.minY() + x)
                                       : Point(rect.minX() + x, rect.minY() + y);
        const Texture& texture = *frame_.texture();
        return {local, texel.x / static_cast<float>(texture.width()),
                texel.y / static_cast<float>(texture.height())};
    }

private:
    const SpriteFrame& frame_;
    Rect trimmedBox_;
};

// The quad showing `crop` (frame points, y down) of the frame, in a node whose content is the crop.
bool croppedQuad(const SpriteFrame& frame, Rect crop, Quad& quad) {
    FrameTexels texels(frame);
    Rect box = texels.trimmedBox();
    float left = std::max(crop.minX(), box.minX());
    float right = std::min(crop.maxX(), box.maxX());
    float top = std::max(crop.minY(), box.minY());
    float bottom = std::min(crop.maxY(), box.maxY());
    if (right <= left || bottom <= top) {
        return false;
    }
    // Node space has y up with the crop's bottom edge at 0.
    auto localY = [&](float frameY) { return crop.maxY() - frameY; };
    float x0 = left - crop.minX();
    float x1 = right - crop.minX();
    quad.corners = {
        texels.corner({x0, localY(bottom)}, left, bottom), texels.corner({x1, localY(bottom)}, right, bottom),
        texels.corner({x1, localY(top)}, right, top), texels.corner({x0, localY(top)}, left, top)};
    return true;
}

} // namespace

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>();
}

Sprite* Sprite::fromFrame(const std::string& frameName) {
    return fromSpriteFrame(FrameCache::shared().frame(frameName));
}

Sprite* Sprite::fromImage(const std::string& file) {
    std::string chosen = LanguageFiles::forCurrentLanguage(file);
    Texture* texture = TextureCache::shared().get(chosen);
    // A damaged English picture (logged by the cache) leaves the player the Chinese one.
    if (!texture && chosen != file) {
        texture = TextureCache::shared().get(file);
    }
    return fromSpriteFrame(texture ? SpriteFrame::createWholeTexture(texture, file) : nullptr);
}

Sprite* Sprite::fromSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setFrame(frame);
    return sprite;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Sprite::setFrame(SpriteFrame* frame) {
    frame_ = frame;
    Size size = frame ? frame->originalSize() : Size();
    textureRect_ = Rect(0, 0, size.width, size.height);
    setContentSize(size);
}

bool Sprite::setFrameByName(const std::string& frameName) {
    SpriteFrame* frame = FrameCache::shared().frame(frameName);
    if (frame) {
        setFrame(frame);
    }
    return frame != nullptr;
}

std::string Sprite::frameName() const {
    return frame_ ? frame_->name() : std::string();
}

void Sprite::setTextureRect(Rect rectInFrame) {
    rectInFrame.size = Size(std::max(0.0f, rectInFrame.size.width), std::max(0.0f, rectInFrame.size.height));
    textureRect_ = rectInFrame;
    setContentSize(rectInFrame.size);
}

void Sprite::draw(Renderer& renderer, const Affine& toWorld) {
    Texture* picture = texture();
    if (!picture || picture->width() == 0 || picture->height() == 0) {
        return;
    }
    Quad quad;
    if (!croppedQuad(*frame_, textureRect_, quad)) {
        return;
    }
    quad.mirror(getContentSize(), isFlipX(), isFlipY());
    quad.draw(renderer, toWorld, picture, Quad::colorOf(*this));
}

void Sprite::describe(NodeWriter& out) const {
    Node::describe(out);
    out.field("frame", frameName());
}

} // namespace engine
