#include "engine/render/Label.h"

#include "engine/render/TextWrapper.h"
#include "engine/scene/NodeWriter.h"
#include "render/FontLibrary.h"
#include "render/Quad.h"
#include "render/TextImage.h"

#include <SDL2/SDL_ttf.h>

namespace engine {

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), HAlign::Center, VAlign::Center);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, Size box,
                     HAlign hAlign, VAlign vAlign) {
    return makeAutoreleased<Label>(text, fontName, fontSize, box, hAlign, vAlign);
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, Size box,
                 HAlign hAlign, VAlign vAlign) {
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    // Zero means no limit to layout, so a negative side is stored as zero: a box of 200 × -5
    // becomes 200 × 0, which wraps at 200 and grows downwards.
    box_ = Size(box.width > 0 ? box.width : 0, box.height > 0 ? box.height : 0);
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    // Comes last because layout reads the text, font, box and alignment set above.
    layout();
    return true;
}

Label::~Label() = default;

void Label::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        layout();
    }
}

// Drawn when first asked for: a label made with a placeholder and given its text before it is shown (a
// dialog's message) draws its text once.
Texture* Label::texture() {
    if (textureDue_) {
        textureDue_ = false;
        if (TTF_Font* font = FontLibrary::shared().font(fontName_, fontSize_, text_)) {
            texture_ = TextImage::render(font, lines_, pictureSize_, hAlign_, vAlign_);
        }
    }
    return texture_.get();
}

// A box wraps the text to its width; a box without height grows with the text.
void Label::layout() {
    texture_.reset();
    textureDue_ = false;
    tinted_.reset();
    lines_.clear();
    TTF_Font* font = FontLibrary::shared().font(fontName_, fontSize_, text_);
    if (!font) {
        setContentSize(box_);
        return;
    }
    if (box_.width > 0) {
        lines_ = TextWrapper::wrap(text_, box_.width, [font](const std::string& piece) {
            int w = 0, h = 0;
            return TTF_SizeUTF8(font, piece.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0.0f;
        });
    } else {
        lines_ = TextWrapper::splitLines(text_);
    }
    Size textSize = TextImage::measure(font, lines_);
    Size size = box_.width > 0 ? Size(box_.width, box_.height > 0 ? box_.height : textSize.height) : textSize;
    setContentSize(size);
    pictureSize_ = size;
    textureDue_ = !text_.empty();
}

// The colour is baked into a copy of the white text: a software renderer blits an untinted picture
// several times faster than a tinted one, and labels rarely change colour.
Texture* Label::tintedTexture() {
    Color3 color = getColor();
    if (color == Color3{255, 255, 255}) {
        return texture_.get();
    }
    if (!tinted_ || tintedColor_ != color) {
        std::vector<std::uint8_t> pixels = texture()->pixels();
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
            pixels[i] = static_cast<std::uint8_t>(pixels[i] * color.r / 255);
            pixels[i + 1] = static_cast<std::uint8_t>(pixels[i + 1] * color.g / 255);
            pixels[i + 2] = static_cast<std::uint8_t>(pixels[i + 2] * color.b / 255);
        }
        tinted_ = Texture::createFromPixels(texture_->width(), texture_->height(), std::move(pixels));
        tintedColor_ = color;
    }
    return tinted_ ? tinted_.get() : texture_.get();
}

void Label::draw(Renderer& renderer, const Affine& toWorld) {
    if (!texture()) {
        return;
    }
    Texture* picture = tintedTexture();
    Color4 shade = Quad::colorOf(*this);
    if (picture != texture_.get()) {
        shade = Color4{255, 255, 255, shade.a};
    }
    // The texture is whole pixels; it hangs from the top of the content box.
    Size size = getContentSize();
    Size pixels = texture_->size();
    Quad quad = Quad::wholeTexture(Rect(0, size.height - pixels.height, pixels.width, pixels.height));
    quad.mirror(size, isFlipX(), isFlipY());
    quad.draw(renderer, toWorld, picture, shade);
}

void Label::describe(NodeWriter& out) const {
    Node::describe(out);
    out.field("text", text_);
}

} // namespace engine
