/*
 * Checks the UTF-8 sequence at one index and returns its length in bytes, or 0 when it is
 * malformed, cut short or encodes a forbidden code point.
 */
#include "engine/base/Utf8.h"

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
    // The mask keeps the lead byte's payload bits: for length 3, 0x7F >> 3 is 0x0F.
    unsigned long codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length. A smaller code point is an overlong form, so C0 80, which decodes to 0,
    // is rejected.
    static const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint < smallest[length] || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

} // namespace engine
