#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Texture.h"

#include <string>

namespace engine {

// A named rectangle of a texture. rect is in texture pixels, top-left origin; a rotated frame is stored
// turned 90° clockwise in the texture. originalSize is the untrimmed size; offset moves the trimmed
// picture from the centre of the original.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, Rect rect, bool rotated, Point offset, Size originalSize,
                               const std::string& name);
    static SpriteFrame* createWholeTexture(Texture* texture, const std::string& name);

    Texture* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }
    bool rotated() const { return rotated_; }
    Point offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }
    const std::string& name() const { return name_; }
    // The whole pixels the frame takes in its texture, turned as it lies when rotated.
    PixelRect texelArea() const;

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Point offset_;
    Size originalSize_;
    std::string name_;
};

} // namespace engine
