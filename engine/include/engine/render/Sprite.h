#pragma once

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

// A textured quad, anchored at its centre; its content size is its frame's original size.
class Sprite : public Node {
public:
    static Sprite* create();
    // From the frame cache; an empty sprite (one log line) when the frame is unknown.
    static Sprite* fromFrame(const std::string& frameName);
    // From an image file of its own, through the texture cache.
    static Sprite* fromImage(const std::string& file);
    static Sprite* fromSpriteFrame(SpriteFrame* frame);
    bool init() override;

    // Changing the frame keeps the position and resets the texture rectangle to the whole frame.
    void setFrame(SpriteFrame* frame);
    bool setFrameByName(const std::string& frameName);
    SpriteFrame* getFrame() const { return frame_.get(); }
    std::string frameName() const;
    Texture* texture() const { return frame_ ? frame_->texture() : nullptr; }
    // Shows only part of the frame: rect in points relative to the frame's top-left corner
    // (x right, y down); the content size becomes the rect's size.
    void setTextureRect(Rect rectInFrame);
    Rect textureRect() const { return textureRect_; }

    void draw(Renderer& renderer, const Affine& toWorld) override;
    void describe(NodeWriter& out) const override;

private:
    RefPtr<SpriteFrame> frame_;
    Rect textureRect_;
};

} // namespace engine
