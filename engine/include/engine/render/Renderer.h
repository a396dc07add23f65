#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/PixelRect.h"
#include "engine/scene/SceneChangeHook.h"

namespace engine {

class Texture;

// A vertex in surface pixels (origin top left, y down), with its colour and texture coordinates.
struct Vertex {
    float x = 0;
    float y = 0;
    Color4 color;
    float u = 0;
    float v = 0;
};

// What nodes draw through. Consecutive triangles of one texture may be merged by the implementation. As a
// scene-change hook it frees its copies of the pictures the left scene drew (PictureKeeping tells it).
class Renderer : public SceneChangeHook {
public:
    ~Renderer() override = default;
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    // The layout of design points the target shows: it places it on its own pixels with View::fit, now
    // and whenever its size changes. None set: one pixel per point.
    virtual void setLayout(Size layout) = 0;
    // Maps design points (origin bottom left, y up) to surface pixels.
    virtual Affine designToSurface() const = 0;
    // Triangles (count a multiple of 3); a null texture draws solid colour.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int count) = 0;
    // Clip rectangles in surface pixels; nested clips intersect.
    virtual void pushClip(Rect pixels) = 0;
    virtual void popClip() = 0;
    // Makes now, between frames, the copy that will hold these texels of the picture, if it fits within
    // PictureMemory::AheadBudget; false when none was made (there is one already, or no room).
    virtual bool prepareCopy(Texture&, PixelRect) { return false; }
};

} // namespace engine
