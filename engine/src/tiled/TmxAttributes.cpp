/*
 * Reads typed attributes of one XML element and checks their syntax and range. Reading goes on
 * after a bad value: the getters return something usable and leave a message in the string shared
 * with the caller, who has to test it before using the results.
 */
#include "tiled/TmxAttributes.h"

#include "engine/base/NumberText.h"

#include <cmath>
#include <string_view>
#include <tinyxml2.h>

namespace engine {

namespace {

// Succeeds only if the number takes up the whole text, so "12px" does not pass as 12.
template <typename Number> bool parseWhole(std::string_view text, Number& value) {
    auto [end, failure] = NumberText::read(text.data(), text.data() + text.size(), value);
    return !text.empty() && failure == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string TmxAttributes::text(const char* name) const {
    const char* value = element_->Attribute(name);
    return value != nullptr ? value : "";
}

bool TmxAttributes::has(const char* name) const {
    return element_->Attribute(name) != nullptr;
}

int TmxAttributes::integer(const char* name, int fallback, int low, int high) const {
    const char* value = element_->Attribute(name);
    int number = fallback;
    if (value != nullptr && (!parseWhole(std::string_view(value), number) || number < low || number > high)) {
        complain(name, value, "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        // `number` may already hold the value that was out of range, so the fallback is returned
        // instead.
        return fallback;
    }
    return number;
}

// A missing attribute is reported and `low` returned, so the caller still gets a value within the
// range.
int TmxAttributes::required(const char* name, int low, int high) const {
    if (!has(name)) {
        complain(name, "", "present");
    }
    return integer(name, low, low, high);
}

std::uint32_t TmxAttributes::gid(const char* name) const {
    const char* value = element_->Attribute(name);
    // Unsigned, because a GID with its top flip bit set, such as 0x80000005, does not fit an int.
    std::uint32_t number = 0;
    if (value != nullptr && !parseWhole(std::string_view(value), number)) {
        complain(name, value, "a tile id");
    }
    return number;
}

float TmxAttributes::real(const char* name, float fallback) const {
    const char* value = element_->Attribute(name);
    float number = fallback;
    // Written as a negated <= so that NaN, for which each comparison is false, is refused as well.
    if (value != nullptr &&
        (!parseWhole(std::string_view(value), number) || !(std::abs(number) <= kMaxTmxCoordinate))) {
        complain(name, value, "a sensible number");
        return fallback;
    }
    return number;
}

void TmxAttributes::complain(const char* name, const char* value, const std::string& expected) const {
    if (problem_.empty()) {
        problem_ = std::string("<") + element_->Name() + "> attribute \"" + name + "\" (\"" +
                   std::string(value).substr(0, 32) + "\") should be " + expected;
    }
}

} // namespace engine
