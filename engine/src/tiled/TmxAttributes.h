#pragma once

#include <cstdint>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace engine {

// Largest coordinate, size or offset a map may give; past it a number is nonsense, not a place.
constexpr float kMaxTmxCoordinate = 1e8f;

// Attributes of one element of a map or template file. A missing attribute gives its fallback; one present
// but unreadable or out of range records a problem (the first one wins) and the file is refused.
class TmxAttributes {
public:
    TmxAttributes(const tinyxml2::XMLElement* element, std::string& problem)
        : element_(element), problem_(problem) {}

    std::string text(const char* name) const;
    bool has(const char* name) const;
    int integer(const char* name, int fallback, int low, int high) const;
    int required(const char* name, int low, int high) const;
    std::uint32_t gid(const char* name) const;
    float real(const char* name, float fallback) const;

private:
    void complain(const char* name, const char* value, const std::string& expected) const;

    const tinyxml2::XMLElement* element_;
    std::string& problem_;
};

} // namespace engine
