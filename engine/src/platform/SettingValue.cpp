/*
 * Converts a stored setting to whichever type the caller asks for. Each getter switches on the
 * stored kind; numbers and bools convert directly, while strings go through the parsing helpers
 * and give the fallback when they cannot be read. toJson builds on asString, with its own handling
 * for strings and for floats JSON cannot express.
 */
#include "platform/SettingValue.h"

#include "engine/base/JsonText.h"
#include "engine/base/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

namespace {

// The number must take up the entire text, so "12px" and the empty string both fail.
template <class Number> bool parseWhole(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    auto [stop, error] = NumberText::read(text.data(), end, out);
    return error == std::errc() && stop == end && !text.empty();
}

bool parseFinite(const std::string& text, float& out) {
    return parseWhole(text, out) && std::isfinite(out);
}

// Casting an out-of-range double to int is undefined, hence the clamp first. The limits are
// doubles because a float would round 2147483647 up to 2147483648. Infinity ends at a limit; only
// NaN gives the fallback.
int clampToInt(double value, int fallback) {
    if (std::isnan(value)) {
        return fallback;
    }
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::fmin(std::fmax(value, low), high)));
}

// Shortest text that reads back as the same float, so 0.3f is "0.3" and not "0.300000012".
std::string shortest(float value) {
    char buffer[32];
    auto [end, error] = NumberText::writeShortest(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Changes ASCII letters only, whatever the locale.
std::string lowercase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Words are matched in any letter case, then numbers: "YES" is true, "0.0" is false, and "on"
// gives the fallback.
bool stringAsBool(const std::string& text, bool fallback) {
    std::string word = lowercase(text);
    if (word == "true" || word == "yes") {
        return true;
    }
    if (word == "false" || word == "no") {
        return false;
    }
    float number = 0;
    return parseFinite(text, number) ? number != 0 : fallback;
}

} // namespace

bool SettingValue::asBool(bool fallback) const {
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(value_);
    case Kind::Int:
        return std::get<int>(value_) != 0;
    case Kind::Float:
        return std::get<float>(value_) != 0;
    case Kind::String:
        return stringAsBool(std::get<std::string>(value_), fallback);
    }
    return fallback;
}

int SettingValue::asInt(int fallback) const {
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(value_) ? 1 : 0;
    case Kind::Int:
        return std::get<int>(value_);
    case Kind::Float:
        return clampToInt(std::get<float>(value_), fallback);
    case Kind::String: {
        const std::string& text = std::get<std::string>(value_);
        int whole = 0;
        float number = 0;
        // Tried as an int first, since a float cannot hold every large int: "16777217" would come
        // back as 16777216. Text such as "2.7" fails here, is read as a float and truncated to 2.
        if (parseWhole(text, whole)) {
            return whole;
        }
        return parseFinite(text, number) ? clampToInt(number, fallback) : fallback;
    }
    }
    return fallback;
}

float SettingValue::asFloat(float fallback) const {
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(value_) ? 1.0f : 0.0f;
    case Kind::Int:
        return static_cast<float>(std::get<int>(value_));
    case Kind::Float:
        return std::get<float>(value_);
    case Kind::String: {
        float number = 0;
        return parseFinite(std::get<std::string>(value_), number) ? number : fallback;
    }
    }
    return fallback;
}

std::string SettingValue::asString(const std::string& fallback) const {
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(value_) ? "true" : "false";
    case Kind::Int:
        return std::to_string(std::get<int>(value_));
    case Kind::Float:
        return shortest(std::get<float>(value_));
    case Kind::String:
        return std::get<std::string>(value_);
    }
    return fallback;
}

std::string SettingValue::toJson() const {
    switch (kind()) {
    case Kind::Float:
        // JSON has no way to write NaN or infinity.
        return std::isfinite(std::get<float>(value_)) ? asString({}) : "null";
    case Kind::String:
        return JsonText::quote(std::get<std::string>(value_));
    default:
        // Bools and ints already read as JSON in their plain text form. The empty fallback is not
        // used, as asString has a text for each kind.
        return asString({});
    }
}

} // namespace engine
