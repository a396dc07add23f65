/*
 * Turns text into the inside of a JSON string, or with quote a whole one. escape walks the text
 * one UTF-8 sequence at a time, copies ordinary sequences unchanged, hands control characters,
 * quotes and backslashes to appendEscaped, and puts U+FFFD in place of malformed bytes.
 */
#include "engine/base/JsonText.h"

#include "engine/base/Utf8.h"

#include <cstdio>

namespace engine {

namespace {

void appendEscaped(std::string& out, unsigned char c) {
    switch (c) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    default:
        break;
    }
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
    out += buffer;
}

} // namespace

std::string JsonText::quote(const std::string& text) {
    return "\"" + escape(text) + "\"";
}

std::string JsonText::escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = Utf8::sequenceLength(text, i);
        if (length == 0) {
            // Only one byte is skipped, so a valid sequence right after a bad byte is still found.
            out += "\\ufffd";
            ++i;
        } else if (c < 0x20 || c == '"' || c == '\\' || c == 0x7F) {
            appendEscaped(out, c);
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

} // namespace engine
