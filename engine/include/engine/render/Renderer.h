#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Node;
class Texture;

// A vertex in surface pixels (origin top left, y down), with its colour and texture coordinates.
struct Vertex {
    float x = 0;
    float y = 0;
    Color4 color;
    float u = 0;
    float v = 0;
};

// What nodes draw through. Consecutive triangles of one texture may be merged by the implementation.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    // Maps design points (origin bottom left, y up) to surface pixels.
    virtual Affine designToSurface() const = 0;
    // Triangles (count a multiple of 3); a null texture draws solid colour.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int count) = 0;
    // Clip rectangles in surface pixels; nested clips intersect.
    virtual void pushClip(Rect pixels) = 0;
    virtual void popClip() = 0;
    // A new scene is running: copies of pictures none of its nodes shows may go.
    virtual void sceneChanged(const Node& scene) { (void)scene; }
    // Called between frames with a picture the next scene will show: its copy may be made now.
    virtual void prepare(Texture& texture) { (void)texture; }
    // Called as a frame starts: copies the last scene change let go may be freed now.
    virtual void dropLeftCopies() {}
};

} // namespace engine
