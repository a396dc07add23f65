#pragma once

#include "tiled/TmxObjectLook.h"

#include <map>
#include <optional>
#include <string>

namespace engine {

// The template files (.tx) a map's objects are made from, each read once, named relative to the map.
class TmxTemplates {
public:
    static constexpr int kMostFiles = 256;

    // `folder` holds the map; empty for a map that is no file, whose templates cannot be found.
    explicit TmxTemplates(std::string folder) : folder_(std::move(folder)) {}

    // The template's object, or nullptr with `problem` saying why.
    const TmxObjectLook* find(const std::string& source, std::string& problem);

private:
    struct Entry {
        std::optional<TmxObjectLook> look;
        std::string problem;
    };
    Entry read(const std::string& source) const;

    std::string folder_;
    std::map<std::string, Entry> entries_;
};

} // namespace engine
