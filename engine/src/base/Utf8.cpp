/*
 * Works on UTF-8 at two levels of strictness. sequenceLength validates fully and answers 0 for
 * anything malformed, while decode always yields a character and a length of at least 1, so a loop
 * such as the one in hasChinese moves on through broken text.
 */
#include "engine/base/Utf8.h"

#include <cstdint>

namespace engine {

std::size_t Utf8::sequenceLength(const std::string& text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    // The mask keeps the payload bits of the lead byte: for length 3 it is 0x0F, so E4 B8 AD gives
    // 4, then 0x138, then 0x4E2D.
    unsigned long codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length, the least code point that needs that many bytes; C0 80 decodes to 0,
    // below 0x80, and is refused as overlong.
    static const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint < smallest[length] || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

// Needs at < text.size(). Overlong forms and surrogates are decoded as they stand, not replaced.
char32_t Utf8::decode(std::string_view text, std::size_t at, std::size_t& length) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::uint8_t lead = byte(at);
    length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (at + length > text.size()) {
        length = 1;
    }
    if (length == 1) {
        return lead < 0x80 ? lead : 0xFFFD;
    }
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            length = 1;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    return code;
}

bool Utf8::hasChinese(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        char32_t c = decode(text, at, length);
        // Broken bytes decode as U+FFFD too, but one byte long: they are no character to draw.
        if (length == 3 && ((c >= 0x3000 && c <= 0x9FFF) || c >= 0xFF00)) {
            return true;
        }
        at += length;
    }
    return false;
}

} // namespace engine
