#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Checks of UTF-8 text that comes from outside (host strings, files, scripts).
class Utf8 {
public:
    // Length of the valid UTF-8 sequence starting at text[i] (1 to 4), or 0 if the bytes there are not one:
    // a stray continuation byte, a cut sequence, an overlong form, a surrogate or a code point past U+10FFFF.
    static std::size_t sequenceLength(const std::string& text, std::size_t i);
    // The character at `at`: its code point and its length in bytes. Broken bytes count as one character,
    // U+FFFD, so that text from anywhere can be walked without stopping.
    static char32_t decode(std::string_view text, std::size_t at, std::size_t& length);
    // Whether the text holds a CJK character or mark (U+3000 to U+9FFF) or a full-width form (U+FF00 on):
    // what only a Chinese face can draw.
    static bool hasChinese(std::string_view text);
};

} // namespace engine
