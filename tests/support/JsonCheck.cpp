/*
 * Checks that a text is exactly one JSON value, by recursive descent and without building anything
 * from it. value looks at one byte and hands over to the method for that kind, and object and
 * array call value again for what they hold. They all share the cursor pos_: on success it stands
 * just past what was read, and on failure false goes straight up to problem, which returns the
 * message noted by fail, or an empty string for valid text.
 */
#include "JsonCheck.h"

#include <cstring>

namespace {

// Each level of nesting uses call stack, so without a limit a long run of '[' could exhaust it.
constexpr int DeepestNesting = 512;

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

std::string JsonCheck::problem(const std::string& text) {
    JsonCheck check(text);
    check.skipSpace();
    if (check.value(0)) {
        check.skipSpace();
        if (check.pos_ != text.size()) {
            check.fail("text after the value");
        }
    }
    return check.problem_;
}

bool JsonCheck::fail(const char* why) {
    // Only the first problem is kept, with the cursor's place at that moment.
    if (problem_.empty()) {
        problem_ = std::string(why) + " at byte " + std::to_string(pos_);
    }
    return false;
}

void JsonCheck::skipSpace() {
    while (at(' ') || at('\t') || at('\n') || at('\r')) {
        ++pos_;
    }
}

bool JsonCheck::value(int depth) {
    // A value inside 512 brackets passes, one inside 513 fails.
    if (depth > DeepestNesting) {
        return fail("nested too deep");
    }
    if (pos_ >= text_.size()) {
        return fail("value missing");
    }
    switch (text_[pos_]) {
    case '{':
        return object(depth + 1);
    case '[':
        return array(depth + 1);
    case '"':
        return string();
    case 't':
        return literal("true");
    case 'f':
        return literal("false");
    case 'n':
        return literal("null");
    default:
        // Whatever starts no other kind is tried as a number, so a stray letter ends as "not a
        // value".
        return number();
    }
}

bool JsonCheck::object(int depth) {
    ++pos_;
    skipSpace();
    // The empty object is settled before the loop, because inside it a name must follow: {"a":1,}
    // fails with "member name missing". Repeated names are accepted.
    if (at('}')) {
        ++pos_;
        return true;
    }
    while (true) {
        skipSpace();
        if (!at('"')) {
            return fail("member name missing");
        }
        if (!string()) {
            return false;
        }
        skipSpace();
        if (!at(':')) {
            return fail("':' missing");
        }
        ++pos_;
        skipSpace();
        if (!value(depth)) {
            return false;
        }
        skipSpace();
        if (at('}')) {
            ++pos_;
            return true;
        }
        if (!at(',')) {
            return fail("',' or '}' missing");
        }
        ++pos_;
    }
}

bool JsonCheck::array(int depth) {
    ++pos_;
    skipSpace();
    // As with objects, ']' may come at once but not after a comma: in [1,] value meets the ']' and
    // fails.
    if (at(']')) {
        ++pos_;
        return true;
    }
    while (true) {
        skipSpace();
        if (!value(depth)) {
            return false;
        }
        skipSpace();
        if (at(']')) {
            ++pos_;
            return true;
        }
        if (!at(',')) {
            return fail("',' or ']' missing");
        }
        ++pos_;
    }
}

bool JsonCheck::string() {
    ++pos_;
    while (pos_ < text_.size()) {
        // Unsigned, because a plain char may be negative from 0x80 up and would then pass for a
        // control character below.
        unsigned char c = static_cast<unsigned char>(text_[pos_]);
        if (c == '"') {
            ++pos_;
            return true;
        }
        if (c < 0x20) {
            return fail("raw control character in a string");
        }
        // Each branch moves the cursor itself: an escape by its whole length, plain ASCII by one
        // byte, anything else by one UTF-8 sequence.
        bool fine = c == '\\' ? escape() : c < 0x80 ? (++pos_, true) : utf8Sequence();
        if (!fine) {
            return false;
        }
    }
    return fail("string not closed");
}

bool JsonCheck::escape() {
    ++pos_;
    if (pos_ >= text_.size()) {
        return fail("escape cut off");
    }
    char c = text_[pos_++];
    // strchr also finds the zero that ends its list, so a null byte after the backslash has to be
    // ruled out separately.
    if (std::strchr("\"\\/bfnrt", c) != nullptr && c != '\0') {
        return true;
    }
    if (c != 'u') {
        return fail("unknown escape");
    }
    for (int i = 0; i < 4; ++i, ++pos_) {
        if (pos_ >= text_.size() || !isHex(text_[pos_])) {
            return fail("\\u wants four hex digits");
        }
    }
    return true;
}

// One multi-byte UTF-8 character: no overlong form, no surrogate, nothing past U+10FFFF.
bool JsonCheck::utf8Sequence() {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text_[pos_ + k]); };
    unsigned char lead = byte(0);
    // The top bits of the first byte give the length: 110 for two bytes, 1110 for three, 11110 for
    // four. A continuation byte in first place gives 0 and is refused.
    std::size_t length = (lead & 0xE0) == 0xC0   ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
    if (length == 0 || pos_ + length > text_.size()) {
        return fail("invalid UTF-8");
    }
    // Keeps the payload bits of the first byte, five, four or three of them. For C3 A9 that is 3,
    // and the loop makes it 3 << 6 | 0x29, which is 0xE9.
    unsigned long code = lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return fail("invalid UTF-8");
        }
        code = code << 6 | (byte(k) & 0x3F);
    }
    // The least code that needs this many bytes. C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    unsigned long smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return fail("invalid UTF-8");
    }
    pos_ += length;
    return true;
}

bool JsonCheck::digits() {
    std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
        ++pos_;
    }
    // False when there was no digit; the message is left to the caller, who knows what was
    // expected.
    return pos_ > start;
}

bool JsonCheck::number() {
    if (at('-')) {
        ++pos_;
    }
    // A leading zero stands alone. In 012 the number ends after the 0, and the caller then trips
    // over the 12.
    if (at('0')) {
        ++pos_;
    } else if (!digits()) {
        return fail("not a value");
    }
    if (at('.')) {
        ++pos_;
        if (!digits()) {
            return fail("digits missing after '.'");
        }
    }
    if (at('e') || at('E')) {
        ++pos_;
        if (at('+') || at('-')) {
            ++pos_;
        }
        if (!digits()) {
            return fail("exponent missing");
        }
    }
    return true;
}

bool JsonCheck::literal(const char* word) {
    std::size_t length = std::strlen(word);
    // A word cut short by the end of the text compares unequal, so "tru" fails. Letters after a
    // full word, as in nullx, are left for the caller to refuse.
    if (text_.compare(pos_, length, word) != 0) {
        return fail("not a value");
    }
    pos_ += length;
    return true;
}
