#pragma once

#include <string>

namespace engine {

// Where the built resources live, and the file a resource name stands for.
class ResourcePaths {
public:
    ResourcePaths() = default;
    explicit ResourcePaths(std::string root) : root_(std::move(root)) {}

    // Empty until set: names are then taken as paths from the working folder.
    const std::string& root() const { return root_; }
    // Absolute names stay as they are, so a test or tool can point at a file of its own.
    std::string resolve(const std::string& name) const;

private:
    std::string root_;
};

} // namespace engine
