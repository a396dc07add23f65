#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Breaks text into lines that fit a width. Chinese may break between any two characters, but a line never
// starts with closing punctuation (。，！？、；：”’）》) nor ends with opening punctuation (“‘（《), and a
// Latin word is never split: a word wider than the line stands alone on its line. "\n" always breaks.
class TextWrapper {
public:
    // Width of a piece of text, in the same unit as the line width.
    using Measure = std::function<float(const std::string&)>;

    static std::vector<std::string> wrap(const std::string& text, float width, const Measure& measure);
    // Just the "\n" breaks.
    static std::vector<std::string> splitLines(const std::string& text);
};

} // namespace engine
