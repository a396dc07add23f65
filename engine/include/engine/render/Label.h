#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// TrueType text, anchored at its centre. Without a box the content size is the text's size; with a
// box the text wraps inside it ("\n" breaks lines) and the content size is the box.
class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize, Size box,
                         HAlign hAlign, VAlign vAlign);
    bool init(const std::string& text, const std::string& fontName, float fontSize, Size box, HAlign hAlign,
              VAlign vAlign);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& fontName() const { return fontName_; }
    float fontSize() const { return fontSize_; }
    Size box() const { return box_; }
    // The rendered text (null for empty text or a missing font).
    Texture* texture();
    // The text as laid out, one entry per line shown.
    const std::vector<std::string>& lines() const { return lines_; }

    void draw(Renderer& renderer, const Affine& toWorld) override;
    void describe(NodeWriter& out) const override;

private:
    void layout();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 0;
    Size box_;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Center;
    Texture* tintedTexture();

    RefPtr<Texture> texture_;
    // The text is laid out but its picture not drawn yet.
    bool textureDue_ = false;
    Size pictureSize_;
    RefPtr<Texture> tinted_;
    Color3 tintedColor_;
    std::vector<std::string> lines_;
};

} // namespace engine
