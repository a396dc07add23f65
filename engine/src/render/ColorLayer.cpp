/*
 * Draws a rectangle of one colour, whose size, colour and opacity init stores through the ordinary
 * setters and draw reads afresh each time.
 */
#include "engine/render/ColorLayer.h"

#include "engine/app/Stage.h"
#include "render/Quad.h"

namespace engine {

// Takes the visible size at the moment of creation; a later change of it does not resize the
// layer.
ColorLayer* ColorLayer::create(Color4 color) {
    Size visible = Stage::visibleSize();
    return create(color, visible.width, visible.height);
}

ColorLayer* ColorLayer::create(Color4 color, float width, float height) {
    return makeAutoreleased<ColorLayer>(color, width, height);
}

bool ColorLayer::init(Color4 color, float width, float height) {
    setContentSize(Size(width, height));
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Renderer& renderer, const Affine& toWorld) {
    Size size = getContentSize();
    // A wholly clear or empty layer sends nothing to the renderer.
    if (getOpacity() == 0 || size.width <= 0 || size.height <= 0) {
        return;
    }
    Quad::solid(Rect(0, 0, size.width, size.height)).draw(renderer, toWorld, nullptr, Quad::colorOf(*this));
}

} // namespace engine
