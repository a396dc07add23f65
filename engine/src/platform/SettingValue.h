#pragma once

#include <string>
#include <variant>

namespace engine {

// One stored setting. Each getter answers for any stored type where a sensible reading exists
// ("12" as an int, 1 as a bool), and returns the caller's default where none does.
class SettingValue {
public:
    enum class Kind { Bool = 0, Int = 1, Float = 2, String = 3 };

    SettingValue() = default;
    explicit SettingValue(bool value) : value_(value) {}
    explicit SettingValue(int value) : value_(value) {}
    explicit SettingValue(float value) : value_(value) {}
    explicit SettingValue(std::string value) : value_(std::move(value)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }

    bool asBool(bool fallback) const;
    int asInt(int fallback) const;
    float asFloat(float fallback) const;
    std::string asString(const std::string& fallback) const;

    // The value as JSON text: true, 110, 0.3, "escaped text".
    std::string toJson() const;

    // Same type and value.
    bool operator==(const SettingValue&) const = default;

private:
    std::variant<bool, int, float, std::string> value_;
};

} // namespace engine
