/*
 * Holds a picture's four corners in the node's own space, y up, and turns them into two triangles
 * only when drawn, so any mirroring has to come before draw.
 */
#include "render/Quad.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

Quad Quad::wholeTexture(Rect local) {
    Quad quad;
    // Texture v runs downwards while y runs up, so the bottom corners take v 1 and the top ones v
    // 0.
    quad.corners = {
        QuadCorner{{local.minX(), local.minY()}, 0, 1}, QuadCorner{{local.maxX(), local.minY()}, 1, 1},
        QuadCorner{{local.maxX(), local.maxY()}, 1, 0}, QuadCorner{{local.minX(), local.maxY()}, 0, 0}};
    return quad;
}

void Quad::mirror(Size size, bool flipX, bool flipY) {
    for (QuadCorner& corner : corners) {
        if (flipX) {
            // In a box 100 wide, a corner at x 10 moves to 90.
            corner.local.x = size.width - corner.local.x;
        }
        if (flipY) {
            corner.local.y = size.height - corner.local.y;
        }
    }
}

void Quad::draw(Renderer& renderer, const Affine& toWorld, Texture* texture, Color4 color) const {
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Point p = toWorld.apply(corners[static_cast<std::size_t>(i)].local);
        v[i] = Vertex{p.x, p.y, color, corners[static_cast<std::size_t>(i)].u,
                      corners[static_cast<std::size_t>(i)].v};
    }
    // SdlRenderer::asUprightQuad expects this vertex order to recognise a quad it can blit.
    const Vertex triangles[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    renderer.drawTriangles(texture, triangles, 6);
}

Color4 Quad::colorOf(const Node& node) {
    Color3 tint = node.getColor();
    return {tint.r, tint.g, tint.b, node.getOpacity()};
}

} // namespace engine
