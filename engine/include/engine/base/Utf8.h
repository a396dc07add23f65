#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Checks of UTF-8 text that comes from outside (host strings, files, scripts).
class Utf8 {
public:
    // Length of the valid UTF-8 sequence starting at text[i] (1 to 4), or 0 if the bytes there are not one:
    // a stray continuation byte, a cut sequence, an overlong form, a surrogate or a code point past U+10FFFF.
    static std::size_t sequenceLength(const std::string& text, std::size_t i);
};

} // namespace engine
