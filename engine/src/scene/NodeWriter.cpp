/*
 * Builds a comma-separated list of JSON members in json_, without enclosing braces: each writer
 * goes through key, which adds the separator, and then appends its value.
 */
#include "engine/scene/NodeWriter.h"

#include "engine/base/JsonText.h"

#include <cmath>
#include <cstdio>

namespace engine {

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

// The json must already be valid JSON text, as it is appended without quoting.
void NodeWriter::rawField(const std::string& name, const std::string& json) {
    key(name);
    json_ += json;
}

std::string NodeWriter::quote(const std::string& text) {
    return JsonText::quote(text);
}

std::string NodeWriter::number(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    // Rounded to 1/1000 so that dumps stay stable across tiny float differences.
    double rounded = std::round(value * 1000.0) / 1000.0;
    // Turns negative zero into plain zero: -0.0004 rounds to -0 and would otherwise come out as
    // "-0".
    if (rounded == 0) {
        rounded = 0;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", rounded);
    std::string text = buffer;
    // The decimal point stops the stripping, so 100 goes from "100.000" to "100." to "100" and
    // keeps its own zeros.
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

} // namespace engine
