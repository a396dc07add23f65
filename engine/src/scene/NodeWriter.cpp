#include "engine/scene/NodeWriter.h"

#include "engine/base/Utf8.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

void appendCharacter(std::string& out, const std::string& text, std::size_t i, std::size_t length) {
    unsigned char c = static_cast<unsigned char>(text[i]);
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
    default:
        break;
    }
    if (c < 0x20) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
        out += buffer;
        return;
    }
    out.append(text, i, length);
}

} // namespace

void NodeWriter::key(const std::string& name) {
    if (!json_.empty()) {
        json_ += ',';
    }
    json_ += quote(name);
    json_ += ':';
}

void NodeWriter::field(const std::string& name, const std::string& text) {
    key(name);
    json_ += quote(text);
}

void NodeWriter::field(const std::string& name, double value) {
    key(name);
    json_ += number(value);
}

void NodeWriter::field(const std::string& name, bool flag) {
    key(name);
    json_ += flag ? "true" : "false";
}

void NodeWriter::rawField(const std::string& name, const std::string& json) {
    key(name);
    json_ += json;
}

// Every event line must parse as JSON, so bytes that are not UTF-8 (a hostile script line, a damaged
// name) become U+FFFD, as in the messages to the host.
std::string NodeWriter::quote(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = Utf8::sequenceLength(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        appendCharacter(out, text, i, length);
        i += length;
    }
    out += '"';
    return out;
}

std::string NodeWriter::number(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    // Rounded to 1/1000 so that dumps stay stable across tiny float differences.
    double rounded = std::round(value * 1000.0) / 1000.0;
    if (rounded == 0) {
        rounded = 0;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", rounded);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

} // namespace engine
