#pragma once

#include "engine/render/Label.h"

#include <string>

// A one-line label that keeps within a width, as a name on a nameplate must: drawn at its size when it
// fits, else at the largest size down to a readable floor that fits, else at the floor and cut short with
// an ellipsis.
class FittedLabel {
public:
    static engine::Label* create(const std::string& text, const std::string& fontName, float fontSize,
                                 float floorSize, float maxWidth);

private:
    static bool fits(engine::Label* label, float maxWidth);
    // width: the text's width at fontSize.
    static engine::Label* shrunk(const std::string& text, const std::string& fontName, float fontSize,
                                 float width, float floorSize, float maxWidth);
    static engine::Label* cut(const std::string& text, const std::string& fontName, float floorSize,
                              float maxWidth);
};
