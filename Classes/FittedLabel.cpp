/*
 * Measures real labels to find one that fits a width, in up to three stages. create tries the
 * wanted size; if that is too wide, shrunk tries smaller sizes down to the floor, and cut then
 * drops characters from the end at the last size allowed. Each try builds a new label, and the
 * first that fits is returned.
 */
#include "FittedLabel.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* Ellipsis = "\xE2\x80\xA6";

// The text without its last character (UTF-8 aware), and any space left at its end.
std::string withoutLastCharacter(const std::string& text) {
    std::size_t end = text.size();
    // UTF-8 continuation bytes have the top bits 10. In "é" (C3 A9) the A9 is skipped here and the
    // C3 dropped below, so no half character remains.
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) {
        --end;
    }
    end = end > 0 ? end - 1 : 0;
    while (end > 0 && text[end - 1] == ' ') {
        --end;
    }
    return text.substr(0, end);
}
} // namespace

engine::Label* FittedLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                                   float floorSize, float maxWidth) {
    engine::Label* label = engine::Label::create(text, fontName, fontSize);
    if (fits(label, maxWidth)) {
        return label;
    }
    float width = label->getContentSize().width;
    return floorSize < fontSize ? shrunk(text, fontName, fontSize, width, floorSize, maxWidth)
                                : cut(text, fontName, fontSize, maxWidth);
}

bool FittedLabel::fits(engine::Label* label, float maxWidth) {
    return label->getContentSize().width <= maxWidth;
}

engine::Label* FittedLabel::shrunk(const std::string& text, const std::string& fontName, float fontSize,
                                   float width, float floorSize, float maxWidth) {
    // Text width grows about in step with the size: start from the proportional guess, then step down.
    float size = std::floor(fontSize * maxWidth / std::max(width, 1.0f));
    // The wanted size has already failed, hence at most fontSize - 1. At size 30, width 260 and
    // limit 200 the guess is 23; with width 400 and floor 18 it is 15, so no size is tried and the
    // text is cut at once.
    for (size = std::min(size, fontSize - 1); size >= floorSize; --size) {
        engine::Label* label = engine::Label::create(text, fontName, size);
        if (fits(label, maxWidth)) {
            return label;
        }
    }
    return cut(text, fontName, floorSize, maxWidth);
}

engine::Label* FittedLabel::cut(const std::string& text, const std::string& fontName, float floorSize,
                                float maxWidth) {
    std::string kept = withoutLastCharacter(text);
    while (!kept.empty()) {
        engine::Label* label = engine::Label::create(kept + Ellipsis, fontName, floorSize);
        if (fits(label, maxWidth)) {
            return label;
        }
        kept = withoutLastCharacter(kept);
    }
    // Nothing is left to shorten: the bare ellipsis is returned without being measured.
    return engine::Label::create(Ellipsis, fontName, floorSize);
}
